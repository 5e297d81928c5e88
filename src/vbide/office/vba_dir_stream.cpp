/*
 * Turns the two streams that describe a project into a module list and a map of module kinds.
 * parseDirStream works in two passes: the loop collects records as raw bytes, with `current`
 * holding the module being read, and only after the end record are names decoded, since the code
 * page must be known first. parseProjectStream stands apart; its map is keyed by folded name, so
 * lookups must fold the name as well.
 */
#include "vba_dir_stream.h"

#include "code_page.h"
#include "module_source.h"
#include "text_codec.h"
#include "text_find.h"
#include "vba_format_error.h"

namespace vbide::office {

namespace {

namespace id {
constexpr std::uint16_t CodePage = 0x0003;
constexpr std::uint16_t ProjectName = 0x0004;
constexpr std::uint16_t ProjectVersion = 0x0009;  // says 4 bytes, holds 6
constexpr std::uint16_t ModuleCount = 0x000F;
constexpr std::uint16_t End = 0x0010;
constexpr std::uint16_t ModuleName = 0x0019;
constexpr std::uint16_t ModuleStreamName = 0x001A;
constexpr std::uint16_t ModuleProcedural = 0x0021;
constexpr std::uint16_t ModuleNonProcedural = 0x0022;
constexpr std::uint16_t ModuleEnd = 0x002B;
constexpr std::uint16_t ModuleTextOffset = 0x0031;
constexpr std::uint16_t ModuleStreamNameUnicode = 0x0032;
constexpr std::uint16_t ModuleNameUnicode = 0x0047;
}  // namespace id

[[noreturn]] void corrupt(std::u16string_view what) {
    throw FormatError(u"dir-Stream beschädigt (" + std::u16string(what) + u")");
}

std::u16string hex(std::uint16_t value) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string out = u"0x";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
    return out;
}

// An odd last byte is dropped: 5 bytes give 2 units.
std::u16string fromUtf16Le(std::string_view bytes) {
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(readU16(bytes, 2 * i));
    return out;
}

// A module's records as they stand, decoded once the code page is known.
struct RawModule {
    std::string name;
    std::optional<std::u16string> unicodeName;
    std::string streamName;
    std::optional<std::u16string> unicodeStreamName;
    // Must be set by the time the module's end record arrives; the second pass dereferences it
    // without asking again.
    std::optional<std::uint32_t> textOffset;
    bool procedural = false;
};

// `size` must be 2 or 4, as any value other than 2 is read as four bytes.
std::uint32_t fixedValue(std::string_view data, std::size_t size, std::uint16_t record) {
    if (data.size() != size) corrupt(u"Datensatz " + hex(record) + u" hat die falsche Länge");
    return size == 2 ? readU16(data, 0) : readU32(data, 0);
}

}  // namespace

DirStream parseDirStream(std::string_view dir) {
    std::optional<std::uint16_t> codePage;
    std::string projectName;
    std::optional<std::uint16_t> moduleCount;
    std::vector<RawModule> modules;
    std::optional<RawModule> current;

    std::size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // A record head is a 2-byte id and a 4-byte size. `pos` never passes the end of the
        // stream, because each size is checked before it is added, so the subtraction cannot wrap.
        // A stream that runs out before its end record stops here.
        if (dir.size() - pos < 6) corrupt(u"Abschlussdatensatz fehlt");
        const std::uint16_t record = readU16(dir, pos);
        std::size_t size = readU32(dir, pos + 2);
        pos += 6;
        // Has to come before the bounds check and the slice: with the stated 4 bytes, the next
        // record head would be read 2 bytes too early and everything after it would be misread.
        if (record == id::ProjectVersion) size = 6;
        if (size > dir.size() - pos) corrupt(u"Datensatz " + hex(record) + u" reicht über das Stream-Ende");
        const std::string_view data = dir.substr(pos, size);
        pos += size;

        // Opens a module, and is tested ahead of the other records because it is refused both
        // before the module count and while another module is still open.
        if (record == id::ModuleName) {
            if (!moduleCount) corrupt(u"Modul vor der Modulanzahl");
            if (current) corrupt(u"Modul ohne Abschlussdatensatz");
            if (modules.size() >= *moduleCount) corrupt(u"mehr Module als angegeben");
            current.emplace().name = std::string(data);
            continue;
        }
        // While a module is open, records go to it alone; a project record such as the code page
        // is skipped here like an unknown one.
        if (current) {
            switch (record) {
            case id::ModuleNameUnicode: current->unicodeName = fromUtf16Le(data); break;
            case id::ModuleStreamName: current->streamName = std::string(data); break;
            case id::ModuleStreamNameUnicode: current->unicodeStreamName = fromUtf16Le(data); break;
            case id::ModuleTextOffset: current->textOffset = fixedValue(data, 4, record); break;
            case id::ModuleProcedural: current->procedural = true; break;
            case id::ModuleNonProcedural: current->procedural = false; break;
            case id::ModuleEnd:
                if (!current->textOffset) corrupt(u"Modul ohne Quelltext-Offset");
                modules.push_back(std::move(*current));
                // Moving the value out leaves the optional engaged, so without the reset the next
                // module name would be refused as following an unfinished module.
                current.reset();
                break;
            case id::End: corrupt(u"Modul ohne Abschlussdatensatz");
            default: break;
            }
            continue;
        }
        switch (record) {
        // A repeated code page record replaces the earlier one, whereas a repeated module count is
        // an error.
        case id::CodePage: codePage = static_cast<std::uint16_t>(fixedValue(data, 2, record)); break;
        case id::ProjectName: projectName = std::string(data); break;
        case id::ModuleCount:
            if (moduleCount) corrupt(u"Modulanzahl doppelt");
            moduleCount = static_cast<std::uint16_t>(fixedValue(data, 2, record));
            break;
        case id::End: ended = true; break;
        default: break;
        }
    }
    if (!moduleCount) corrupt(u"Modulanzahl fehlt");
    // The loop has already refused surplus modules, so a difference here means too few.
    if (modules.size() != *moduleCount) corrupt(u"weniger Module als angegeben");

    DirStream result;
    result.codePage = codePage.value_or(1252);
    result.projectName = decodeCodePage(projectName, result.codePage);
    result.modules.reserve(modules.size());
    for (RawModule& raw : modules) {
        DirModule& module = result.modules.emplace_back();
        module.codePageName = decodeCodePage(raw.name, result.codePage);
        module.name = raw.unicodeName && !raw.unicodeName->empty() ? *raw.unicodeName : module.codePageName;
        if (module.name.empty()) corrupt(u"Modul ohne Namen");
        // The stream name comes from the Unicode record, then the code page record, then the
        // module's own name; an empty record counts as absent.
        if (raw.unicodeStreamName && !raw.unicodeStreamName->empty()) module.streamName = *raw.unicodeStreamName;
        else if (!raw.streamName.empty()) module.streamName = decodeCodePage(raw.streamName, result.codePage);
        else module.streamName = module.name;
        module.textOffset = *raw.textOffset;
        module.procedural = raw.procedural;
    }
    return result;
}

std::map<std::u16string, vbext_ComponentType> parseProjectStream(std::u16string_view text) {
    static const std::pair<std::u16string_view, vbext_ComponentType> kKeys[] = {
        {u"module", vbext_ComponentType::vbext_ct_StdModule},
        {u"class", vbext_ComponentType::vbext_ct_ClassModule},
        {u"document", vbext_ComponentType::vbext_ct_Document},
        {u"baseclass", vbext_ComponentType::vbext_ct_MSForm},
    };
    std::map<std::u16string, vbext_ComponentType> kinds;
    for (const std::u16string_view line : splitPhysicalLines(text)) {
        // Only the lines before the first section header name modules; later lines with an equals
        // sign must not be taken for them.
        if (line.starts_with(u'[')) break;
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) continue;
        const std::u16string key = foldText(text::trimSpaces(line.substr(0, equals)));
        std::u16string_view value = line.substr(equals + 1);
        for (const auto& [name, type] : kKeys) {
            if (key != name) continue;
            // "Document=Sheet1/&H00000000" gives "Sheet1". Without a slash, find returns npos and
            // substr keeps the whole value.
            if (type == vbext_ComponentType::vbext_ct_Document) value = value.substr(0, value.find(u'/'));
            value = text::trimSpaces(value);
            // emplace leaves an existing entry alone, so the first line for a name decides its
            // kind.
            if (!value.empty()) kinds.emplace(foldText(value), type);
        }
    }
    return kinds;
}

}  // namespace vbide::office
