#include "office_document.h"

#include "compound_file.h"
#include "gsf_support.h"
#include "load_error.h"
#include "module_source.h"
#include "text_codec.h"
#include "text_find.h"
#include "vba_format_error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>

namespace vbide::office {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCompoundSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view kZipSignature{"PK\x03\x04", 4};
constexpr std::array<std::u16string_view, 14> kDocumentExtensions{
    u".xlsm", u".xlsb", u".xltm", u".xlam", u".docm", u".dotm", u".pptm",
    u".potm", u".ppam", u".xls",  u".xla",  u".xlt",  u".doc",  u".dot"};

constexpr const char* kOfficeDocumentRelations[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
};
constexpr const char* kVbaProjectRelation = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
constexpr std::size_t kMaxVbaPartBytes = std::size_t{256} << 20;

// The first bytes of the file; empty when it cannot be opened.
std::string leadingBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kCompoundSignature.size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(in ? bytes.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::optional<VbaProject> readPackage(GsfInput* file) {
    GError* error = nullptr;
    gsf::Ref<GsfInfile> zip(gsf_infile_zip_new(file, &error));
    gsf::clearError(error);
    if (!zip) throw FormatError(u"ZIP-Paket beschädigt oder abgeschnitten");
    gsf::Ref<GsfInput> main;
    for (const char* relation : kOfficeDocumentRelations) {
        if (main) break;
        main.reset(gsf_open_pkg_open_rel_by_type(GSF_INPUT(zip.get()), relation, &error));
        gsf::clearError(error);
    }
    if (!main) throw FormatError(u"ist kein Office-Dokument (das Paket nennt kein Hauptdokument)");
    const GsfOpenPkgRel* relation = gsf_open_pkg_lookup_rel_by_type(main.get(), kVbaProjectRelation);
    if (!relation) return std::nullopt;
    gsf::Ref<GsfInput> part(gsf_open_pkg_open_rel(main.get(), relation, &error));
    gsf::clearError(error);
    if (!part) throw FormatError(u"das VBA-Projekt (vbaProject.bin) fehlt im Paket");
    // Seeking inside a zip member is slow: the compound file is read from memory.
    const std::string bytes = gsf::readAll(part.get(), u"vbaProject.bin", kMaxVbaPartBytes);
    return readCompoundFileBytes(bytes);
}

VbaProject readDocument(const fs::path& path) {
    gsf::ensureInitialised();
    if (!std::ifstream(path, std::ios::binary)) {
        throw FormatError(errno == EACCES || errno == EPERM ? u"Zugriff verweigert" : u"kann nicht gelesen werden");
    }
    const std::string head = leadingBytes(path);
    const bool compound = head.starts_with(kCompoundSignature);
    if (!compound && !head.starts_with(kZipSignature)) {
        throw FormatError(u"ist kein Office-Dokument (weder Verbunddatei noch ZIP-Paket)");
    }
    GError* error = nullptr;
    gsf::Ref<GsfInput> file(gsf_input_stdio_new(path.c_str(), &error));
    gsf::clearError(error);
    if (!file) throw FormatError(u"kann nicht gelesen werden");
    std::optional<VbaProject> project = compound ? readCompoundFile(file.get(), {}) : readPackage(file.get());
    if (!project) throw FormatError(u"enthält kein VBA-Projekt");
    return std::move(*project);
}

}  // namespace

bool isOfficeDocument(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const std::u16string extension = foldText(text::pathText(path.extension()));
    if (std::find(kDocumentExtensions.begin(), kDocumentExtensions.end(), extension) != kDocumentExtensions.end()) {
        return true;
    }
    const std::string head = leadingBytes(path);
    return head.starts_with(kCompoundSignature) || head.starts_with(kZipSignature);
}

std::shared_ptr<MemoryVBProject> toMemoryProject(VbaProject project, std::u16string fallbackName,
                                                 std::u16string fileName) {
    auto result = std::make_shared<MemoryVBProject>(project.name.empty() ? std::move(fallbackName) : project.name,
                                                    std::move(fileName));
    for (VbaModule& module : project.modules) {
        const auto lines = splitPhysicalLines(module.source);
        result->addComponent(std::move(module.name), module.type, visibleCodeLines(lines, 0));
    }
    return result;
}

std::shared_ptr<MemoryVBProject> loadOfficeDocument(const fs::path& path) {
    try {
        auto project =
            toMemoryProject(readDocument(path), text::pathText(path.stem()), text::pathText(fs::absolute(path)));
        for (const auto& component : project->components()) component->setOrigin(SourceOrigin{path, {}, true, {}});
        return project;
    } catch (const FormatError& e) {
        throw LoadError(text::pathText(path), e.reason());
    } catch (const std::bad_alloc&) {
        throw LoadError(text::pathText(path), u"nicht genügend Speicher zum Lesen des VBA-Projekts");
    }
}

}  // namespace vbide::office
