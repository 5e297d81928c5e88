// Feeds exported module files through the loader and the ToDo search, the
// way the scanner runs them: the file is loaded from disk, every component
// is searched into a headless results document on a fake platform.
//
// Input: one option byte, then the file's bytes. Option bits 0-1: the file
// kind (.bas, .cls, .frm, .bas); bit 2: letter case matters; bits 3-5: the
// marker word (kMarkerWords).
//
// A load error is a verdict, not a fault. A fault is a crash, a sanitizer
// report, any other exception, an error report shown during the search, or
// a row that does not fit the component it names.

#include "Suchoptionen.h"
#include "fake_platform.h"
#include "headless_results_document.h"
#include "load_error.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_FindeToDos.h"
#include "project_loader.h"
#include "text_codec.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kExtensions{".bas", ".cls", ".frm", ".bas"};
constexpr std::array<std::u16string_view, 8> kMarkerWords{u"ToDo:", u"todo", u"'", u"Rem ", u"_", u"\"", u": Rem", u"ÄÖÜ"};

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "module_text_fuzzer: %s\n", what.c_str());
    std::abort();
}

// A folder of this process's own (libFuzzer's workers run side by side),
// removed at exit.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "zw-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fault("no temporary folder");
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& workFolder() {
    static const WorkFolder folder;
    return folder.path();
}

fs::path writeModuleFile(std::string_view extension, std::string_view bytes) {
    const fs::path file = workFolder() / (std::string("Fuzz") + std::string(extension));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) fault("cannot write " + file.string());
    return file;
}

void checkRows(const results::HeadlessResultsDocument& document, vbide::VBProject& project) {
    if (document.counters.lngAnzahlToDos != static_cast<std::int32_t>(document.list.size())) {
        fault("counted ToDos differ from the rows");
    }
    for (const results::ResultRow& row : document.list.rows()) {
        const auto component = project.VBComponents()->Item(row.cells[results::SpalteModul]);
        const auto module = component->CodeModule();
        const long line = std::stol(text::toUtf8(row.cells[results::SpalteZeile]));
        if (line < 1 || line > module->CountOfLines()) fault("row names line " + std::to_string(line) + " outside the module");
        if (module->Lines(static_cast<std::int32_t>(line), 1).find(row.cells[results::SpalteToDo]) == std::u16string::npos) {
            fault("row's ToDo text is not on its line " + std::to_string(line));
        }
    }
}

void run(std::string_view input) {
    if (input.empty()) return;
    const auto options = static_cast<unsigned char>(input[0]);
    const fs::path file = writeModuleFile(kExtensions[options & 3u], input.substr(1));

    std::shared_ptr<vbide::MemoryVBProject> project;
    try {
        project = vbide::loadProject(file);
    } catch (const vbide::LoadError&) {
        return;
    }

    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    Suchoptionen = {std::u16string(kMarkerWords[(options >> 3) & 7u]), (options & 4u) != 0};
    auto document = std::make_shared<results::HeadlessResultsDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    for (const auto& component : project->VBComponents()->Enumerate()) mdl_FindeToDos::FindToDos(component);
    mdl_VBAZettelwart::objAddInDoc.reset();

    if (!fake.messages.empty()) fault("error report: " + text::toUtf8(fake.messages.front().text));
    checkRows(*document, *project);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
