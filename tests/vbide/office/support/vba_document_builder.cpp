/*
 * Turns a TestProject into the bytes of an Office document, wholly in memory. The project becomes
 * a PROJECT text, a dir stream and one stream per module; writeVbaStorage packs them with libgsf
 * into a compound file, and packageOf can wrap those bytes in a zip package. Module names, stream
 * names and source offsets appear in several of these places and must agree, so the helpers that
 * derive them are shared or repeat the same condition. Storages are closed from the inside out,
 * and the memory output is read only after its root is closed.
 */
#include "vba_document_builder.h"

#include "ovba_compressor.h"
#include "text_codec.h"

#include <gsf/gsf.h>

#include <fstream>
#include <stdexcept>

namespace office_test {

namespace {

// Low byte first, bits above 16 dropped: 1252 (0x04E4) becomes E4 04.
void putU16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void putU32(std::string& out, std::uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// The size counts the bytes of data only, not the six of id and size. Id 0x0003 with u16(1252)
// gives 03 00, 02 00 00 00, E4 04; empty data still leaves a six-byte record.
void record(std::string& out, unsigned id, const std::string& data) {
    putU16(out, id);
    putU32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
}

std::string u16(unsigned value) {
    std::string out;
    putU16(out, value);
    return out;
}

std::string u32(std::uint32_t value) {
    std::string out;
    putU32(out, value);
    return out;
}

// Copies the code units as they are, with neither byte order mark nor terminator.
std::string utf16le(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) putU16(out, c);
    return out;
}

// ASCII names only need this; others come with their own Unicode record.
std::string widened(std::string_view bytes) {
    std::string out;
    // The cast keeps the high byte zero: 0xE4 becomes E4 00, where a signed char would be
    // sign-extended to E4 FF.
    for (char c : bytes) putU16(out, static_cast<unsigned char>(c));
    return out;
}

std::string streamNameOf(const TestModule& module) { return module.streamName.empty() ? module.name : module.streamName; }

// The compound file's entry name (UTF-8 for libgsf).
std::string entryNameOf(const TestModule& module) {
    // Must use the same condition as the Unicode stream name record in dirStreamOf, or the dir
    // stream would name an entry the compound file lacks. An explicit streamName wins over the
    // Unicode name and is passed on as its bytes stand.
    if (module.unicodeName && module.streamName.empty()) return text::toUtf8(*module.unicodeName);
    return streamNameOf(module);
}

// Names go in as bytes of the project code page, without conversion. The key of each line tells
// the kinds apart; the dir stream only separates standard modules from the rest.
std::string projectStreamOf(const TestProject& project) {
    std::string text = "ID=\"{5DD90D76-4904-47A2-AF0D-D69B4673604E}\"\r\n";
    for (const TestModule& module : project.modules) {
        switch (module.kind) {
        case Kind::Standard: text += "Module=" + module.name + "\r\n"; break;
        case Kind::Class: text += "Class=" + module.name + "\r\n"; break;
        case Kind::Document: text += "Document=" + module.name + "/&H00000000\r\n"; break;
        case Kind::Form: text += "BaseClass=" + module.name + "\r\n"; break;
        }
    }
    text += "Name=\"" + project.name + "\"\r\nHelpContextID=\"0\"\r\nVersionCompatible32=\"393222000\"\r\n";
    // The text that follows starts with a line end, so extra lines that bring their own are set
    // off by a blank line.
    text += project.projectLines;
    text += "\r\n[Host Extender Info]\r\n&H00000001={3832D640-CF90-11CF-8E43-00A0C911005A};VBE;&H00000000\r\n";
    text += "\r\n[Workspace]\r\n";
    for (const TestModule& module : project.modules) text += module.name + "=0, 0, 0, 0, C\r\n";
    return text;
}

std::string moduleStreamOf(const TestModule& module) {
    if (module.streamBytes) return *module.streamBytes;
    // The filler stands where compiled code would be, and its length is the offset dirStreamOf
    // records. With the default of 37 the compressed source starts at byte 37.
    return std::string(module.pcodeBytes, '\xCC') + compressContainer(module.source, module.rawChunks);
}

// The child is closed and released here, so each entry is complete before the next begins. Empty
// bytes still create an entry, as for PROJECTwm.
void put(GsfOutfile* parent, const char* name, const std::string& bytes) {
    GsfOutput* child = gsf_outfile_new_child(parent, name, FALSE);
    if (!child) throw std::runtime_error("cannot create stream");
    if (!bytes.empty()) gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    gsf_output_close(child);
    g_object_unref(child);
}

// The caller owns the result and must end it with done(), after its children and before its
// parent.
GsfOutfile* storage(GsfOutfile* parent, const char* name) {
    return GSF_OUTFILE(gsf_outfile_new_child(parent, name, TRUE));
}

// Closing is what makes libgsf finish the container; for a root this has to happen before bytesOf
// reads the memory.
void done(GsfOutfile* outfile) {
    gsf_output_close(GSF_OUTPUT(outfile));
    g_object_unref(outfile);
}

// Takes over the caller's reference. The bytes are copied first because the buffer belongs to the
// output and goes away with it.
std::string bytesOf(GsfOutput* memory) {
    const auto* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(gsf_output_size(memory)));
    g_object_unref(memory);
    return bytes;
}

void writeVbaStorage(GsfOutfile* root, const TestProject& project) {
    if (project.projectStream) put(root, "PROJECT", projectStreamOf(project));
    put(root, "PROJECTwm", "");
    GsfOutfile* vba = storage(root, "VBA");
    // The explicit length keeps the three zero bytes; built from the bare literal, the string
    // would stop after four.
    put(vba, "_VBA_PROJECT", std::string("\xCC\x61\xFF\xFF\x00\x00\x00", 7));
    // dirStream is stored exactly as given and wins over dirBytes, which is compressed like the
    // generated stream. This lets a test break either the compression or the records inside it.
    put(vba, "dir", project.dirStream ? *project.dirStream
                                      : compressContainer(project.dirBytes ? *project.dirBytes : dirStreamOf(project)));
    for (const TestModule& module : project.modules) put(vba, entryNameOf(module).c_str(), moduleStreamOf(module));
    done(vba);
}

}  // namespace

// Record order matters: project properties, one reference, the module count, each module's
// records, then the end record. Names are copied unconverted, so the caller must have encoded them
// in codePage.
std::string dirStreamOf(const TestProject& project) {
    std::string dir;
    record(dir, 0x0001, u32(1));
    record(dir, 0x004A, u32(3));
    record(dir, 0x0002, u32(0x0407));
    record(dir, 0x0014, u32(0x0407));
    record(dir, 0x0003, u16(project.codePage));
    record(dir, 0x0004, project.name);
    record(dir, 0x0005, "");
    record(dir, 0x0040, "");
    record(dir, 0x0006, "");
    record(dir, 0x003D, "");
    record(dir, 0x0007, u32(0));
    record(dir, 0x0008, u32(0));
    putU16(dir, 0x0009);  // PROJECTVERSION: the size says 4, six bytes follow
    // Written by hand because record() would store the true length, 6. A reader that trusts the 4
    // stops two bytes early and takes the u16 value 5 for the next id.
    putU32(dir, 4);
    dir += u32(1459054915) + u16(5);
    record(dir, 0x000C, "");
    record(dir, 0x003C, "");
    const std::string library = "*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:\\Windows\\system32\\stdole2.tlb#OLE Automation";
    record(dir, 0x0016, "stdole");
    record(dir, 0x003E, widened("stdole"));
    // Two nested lengths: the outer one, set by record(), is ten bytes more than the library
    // string, for the inner length before it and the six zero bytes after it.
    record(dir, 0x000D, u32(static_cast<std::uint32_t>(library.size())) + library + u32(0) + u16(0));
    record(dir, 0x000F, u16(static_cast<unsigned>(project.modules.size())));
    record(dir, 0x0013, u16(0xFFFF));
    for (const TestModule& module : project.modules) {
        const std::string stream = streamNameOf(module);
        record(dir, 0x0019, module.name);
        if (module.unicodeName) record(dir, 0x0047, utf16le(*module.unicodeName));
        record(dir, 0x001A, stream);
        record(dir, 0x0032, module.unicodeName && module.streamName.empty() ? utf16le(*module.unicodeName) : widened(stream));
        record(dir, 0x001C, "");
        record(dir, 0x0048, "");
        // Must equal the filler length in moduleStreamOf. A replaced stream gets offset 0, so its
        // source is expected at the first byte.
        record(dir, 0x0031, u32(static_cast<std::uint32_t>(module.streamBytes ? 0 : module.pcodeBytes)));
        record(dir, 0x001E, u32(0));
        record(dir, 0x002C, u16(0xFFFF));
        record(dir, module.kind == Kind::Standard ? 0x0021 : 0x0022, "");
        record(dir, 0x002B, "");
    }
    record(dir, 0x0010, "");
    return dir;
}

// Outside Layout::Root a host stream of zeros is added, so only its name marks the file as a
// workbook or a document, and the project moves one storage down.
std::string compoundFileOf(const TestProject& project, Layout layout) {
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    if (layout == Layout::Root) {
        writeVbaStorage(root, project);
    } else {
        if (layout == Layout::ExcelStorage) put(root, "Workbook", std::string(512, '\0'));
        else put(root, "WordDocument", std::string(512, '\0'));
        GsfOutfile* holder = storage(root, layout == Layout::ExcelStorage ? "_VBA_PROJECT_CUR" : "Macros");
        writeVbaStorage(holder, project);
        done(holder);
    }
    done(root);
    return bytesOf(memory);
}

std::string compoundFileWithoutVba() {
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    put(root, "Workbook", std::string(4096, '\0'));
    done(root);
    return bytesOf(memory);
}

// Each option removes one link of the chain from package to workbook to project on its own;
// vbaPart = false with vbaRelation = true leaves a relationship to a part that is not there. The
// project bytes are stored unchecked, so they may be anything.
std::string packageOf(const std::string& vbaProjectBin, const PackageOptions& options) {
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* zip = gsf_outfile_zip_new(memory, nullptr);
    put(zip, "[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>"
        "</Types>");
    GsfOutfile* rels = storage(zip, "_rels");
    put(rels, ".rels",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
            (options.officeDocumentRelation
                 ? "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                 : "") +
            "</Relationships>");
    done(rels);
    GsfOutfile* xl = storage(zip, "xl");
    put(xl, "workbook.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
    GsfOutfile* xlRels = storage(xl, "_rels");
    // The target is relative to the folder of workbook.xml, hence no xl/ in front, unlike the
    // target in the package's own .rels.
    put(xlRels, "workbook.xml.rels",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
            (options.vbaRelation ? "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2006/"
                                   "relationships/vbaProject\" Target=\"vbaProject.bin\"/>"
                                 : "") +
            "</Relationships>");
    done(xlRels);
    if (options.vbaPart) put(xl, "vbaProject.bin", vbaProjectBin);
    done(xl);
    done(zip);
    return bytesOf(memory);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this check reports that too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace office_test
