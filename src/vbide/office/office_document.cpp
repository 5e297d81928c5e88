/*
 * Recognises Office documents and turns the project read from one into the in-memory model. The
 * reader library supplies modules as plain text; each is split into lines, stripped of its
 * attribute lines and added as a component, which is then marked with the document it came from.
 */
#include "office_document.h"

#include "container_signature.h"
#include "load_error.h"
#include "module_source.h"
#include "office_reader_library.h"
#include "text_codec.h"
#include "text_find.h"

#include <algorithm>
#include <array>

namespace vbide::office {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::u16string_view, 14> kDocumentExtensions{
    u".xlsm", u".xlsb", u".xltm", u".xlam", u".docm", u".dotm", u".pptm",
    u".potm", u".ppam", u".xls",  u".xla",  u".xlt",  u".doc",  u".dot"};

}  // namespace

bool isOfficeDocument(const fs::path& path) {
    std::error_code ec;
    // With ec a failed query gives false instead of throwing; a folder named like a document is
    // turned away too.
    if (!fs::is_regular_file(path, ec)) return false;
    const std::u16string extension = foldText(text::pathText(path.extension()));
    // A listed extension is enough without opening the file, so a damaged .xlsm still counts as a
    // document and its fault is reported on loading. Other names are decided by content.
    if (std::find(kDocumentExtensions.begin(), kDocumentExtensions.end(), extension) != kDocumentExtensions.end()) {
        return true;
    }
    return containerKindOf(path) != ContainerKind::None;
}

std::shared_ptr<MemoryVBProject> toMemoryProject(VbaProject project, std::u16string fallbackName,
                                                 std::u16string fileName) {
    auto result = std::make_shared<MemoryVBProject>(project.name.empty() ? std::move(fallbackName) : project.name,
                                                    std::move(fileName));
    for (VbaModule& module : project.modules) {
        // The lines are views into module.source, so that string has to stay in place while they
        // are used; only the name is moved away.
        const auto lines = splitPhysicalLines(module.source);
        result->addComponent(std::move(module.name), module.type, visibleCodeLines(lines, 0));
    }
    return result;
}

std::shared_ptr<MemoryVBProject> loadOfficeDocument(const fs::path& path) {
    try {
        auto project =
            toMemoryProject(readWithOfficeReader(path), text::pathText(path.stem()), text::pathText(fs::absolute(path)));
        for (const auto& component : project->components()) component->setOrigin(SourceOrigin{path, {}, true, {}});
        return project;
    } catch (const std::bad_alloc&) {
        // Reached both when the reader library ran out of memory and when building the model did.
        throw LoadError(text::pathText(path), u"nicht genügend Speicher zum Lesen des VBA-Projekts");
    }
}

}  // namespace vbide::office
