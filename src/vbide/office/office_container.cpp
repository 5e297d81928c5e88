/*
 * Opens a document on disk and leads it to the compound file reader by one of two routes. A
 * compound file goes there directly; in a zip package the relations are followed from the package
 * to its main document and from there to the VBA part, which is itself a compound file. Either
 * route may find no project, which ends as a FormatError like the other failures detected here.
 */
#include "office_container.h"

#include "compound_file.h"
#include "container_signature.h"
#include "gsf_support.h"
#include "vba_format_error.h"

#include <cerrno>
#include <fstream>

namespace vbide::office {

namespace fs = std::filesystem;

namespace {

// The transitional and the strict form of OOXML name the same relation differently.
constexpr const char* kOfficeDocumentRelations[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
};
constexpr const char* kVbaProjectRelation = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
// 256 << 20 is 268435456 bytes, or 256 MiB.
constexpr std::size_t kMaxVbaPartBytes = std::size_t{256} << 20;

std::optional<VbaProject> readPackage(GsfInput* file) {
    GError* error = nullptr;
    gsf::Ref<GsfInfile> zip(gsf_infile_zip_new(file, &error));
    gsf::clearError(error);
    if (!zip) throw FormatError(u"ZIP-Paket beschädigt oder abgeschnitten");
    gsf::Ref<GsfInput> main;
    for (const char* relation : kOfficeDocumentRelations) {
        if (main) break;
        main.reset(gsf_open_pkg_open_rel_by_type(GSF_INPUT(zip.get()), relation, &error));
        // Also sets error back to null, which GLib requires before the pointer is passed to
        // another call.
        gsf::clearError(error);
    }
    if (!main) throw FormatError(u"ist kein Office-Dokument (das Paket nennt kein Hauptdokument)");
    // The VBA relation belongs to the main document, not to the package root. The result is a
    // borrowed pointer, hence no Ref.
    const GsfOpenPkgRel* relation = gsf_open_pkg_lookup_rel_by_type(main.get(), kVbaProjectRelation);
    // No relation means a document without macros; a relation whose part cannot be opened is an
    // error below.
    if (!relation) return std::nullopt;
    gsf::Ref<GsfInput> part(gsf_open_pkg_open_rel(main.get(), relation, &error));
    gsf::clearError(error);
    if (!part) throw FormatError(u"das VBA-Projekt (vbaProject.bin) fehlt im Paket");
    // Seeking inside a zip member is slow: the compound file is read from memory.
    const std::string bytes = gsf::readAll(part.get(), u"vbaProject.bin", kMaxVbaPartBytes);
    return readCompoundFileBytes(bytes);
}

}  // namespace

VbaProject readOfficeDocument(const fs::path& path) {
    gsf::ensureInitialised();
    // Opened once just for errno, which separates denied access from other failures; the GError
    // from libgsf further down is dropped unread.
    if (!std::ifstream(path, std::ios::binary)) {
        throw FormatError(errno == EACCES || errno == EPERM ? u"Zugriff verweigert" : u"kann nicht gelesen werden");
    }
    const ContainerKind kind = containerKindOf(path);
    const bool compound = kind == ContainerKind::CompoundFile;
    if (kind == ContainerKind::None) {
        throw FormatError(u"ist kein Office-Dokument (weder Verbunddatei noch ZIP-Paket)");
    }
    GError* error = nullptr;
    gsf::Ref<GsfInput> file(gsf_input_stdio_new(path.c_str(), &error));
    gsf::clearError(error);
    if (!file) throw FormatError(u"kann nicht gelesen werden");
    std::optional<VbaProject> project = compound ? readCompoundFile(file.get(), {}) : readPackage(file.get());
    if (!project) throw FormatError(u"enthält kein VBA-Projekt");
    // project is an optional, so its content has to be moved out explicitly.
    return std::move(*project);
}

}  // namespace vbide::office
