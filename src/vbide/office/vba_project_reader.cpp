/*
 * Builds the module list of a project from its storage. The dir stream is read first, because it
 * supplies the code page and the name, stream and offset of each module, on which the later steps
 * depend. One Budget runs through the whole read and is charged for stream bytes as well as
 * decompressed bytes. Failures travel as FormatError and gain the name of the stream or module on
 * the way out.
 */
#include "vba_project_reader.h"

#include "code_page.h"
#include "text_codec.h"
#include "text_find.h"
#include "vba_decompress.h"
#include "vba_dir_stream.h"
#include "vba_format_error.h"

#include <algorithm>
#include <set>

namespace vbide::office {

namespace {

// Bytes read and produced so far, against the limit for the whole project.
// Each stream is read against its own limit and then charged here, so a
// project over its limit is named as that, not as a stream over what was left.
class Budget {
public:
    explicit Budget(std::size_t total) : left_(total) {}
    std::size_t left() const { return left_; }
    void spend(std::size_t bytes) {
        // `left_` and `spent_` always add up to the original total, so the message names the full
        // limit and not the remainder.
        if (bytes > left_) throw FormatError(u"VBA-Projekt zu groß (mehr als " + sizeText(left_ + spent_) + u")");
        left_ -= bytes;
        spent_ += bytes;
    }

private:
    std::size_t left_;
    std::size_t spent_ = 0;
};


// `name` is looked up in `storage`, while `shownAs` is the longer path used in the message.
std::string requireStream(VbaStorage& storage, std::u16string_view name, std::u16string_view shownAs,
                          const ReadLimits& limits, Budget& budget) {
    auto bytes = storage.readStream(name, limits.maxStreamBytes);
    if (!bytes) throw FormatError(u"Stream " + text::inQuotes(shownAs) + u" fehlt");
    budget.spend(bytes->size());
    return std::move(*bytes);
}

// The module source limit applies to the dir stream as well, which is also expanded through here.
std::string decompress(std::string_view container, const ReadLimits& limits, Budget& budget) {
    std::string bytes = decompressContainer(container, limits.maxModuleSourceBytes);
    budget.spend(bytes.size());
    return bytes;
}

// Tries the Unicode name first, then the code page name: the PROJECT text was decoded from the
// code page, so a character the code page lacks can make only the second one match. A module
// listed under neither falls back to its procedural flag, which cannot tell a form or document
// from a class.
vbext_ComponentType kindOf(const DirModule& module, const std::map<std::u16string, vbext_ComponentType>& kinds) {
    for (const std::u16string* name : {&module.name, &module.codePageName}) {
        if (const auto it = kinds.find(foldText(*name)); it != kinds.end()) return it->second;
    }
    return module.procedural ? vbext_ComponentType::vbext_ct_StdModule : vbext_ComponentType::vbext_ct_ClassModule;
}

}  // namespace

VbaProject readVbaProject(VbaStorage& root, const ReadLimits& limits) {
    Budget budget(limits.maxTotalBytes);
    const auto vba = root.storage(u"VBA");
    if (!vba) throw FormatError(u"Speicher „VBA“ fehlt");
    const std::string dirBytes = requireStream(*vba, u"dir", u"VBA/dir", limits, budget);
    std::string dirText;
    try {
        dirText = decompress(dirBytes, limits, budget);
    } catch (const FormatError& e) {
        throw FormatError(u"Stream „VBA/dir“: " + e.reason());
    }
    const DirStream dir = parseDirStream(dirText);

    std::map<std::u16string, vbext_ComponentType> kinds;
    // This stream may be absent; `kinds` then stays empty and kindOf decides by the flag alone.
    if (auto project = root.readStream(u"PROJECT", limits.maxStreamBytes)) {
        budget.spend(project->size());
        kinds = parseProjectStream(decodeCodePage(*project, dir.codePage));
    }

    VbaProject result;
    result.name = dir.projectName;
    std::set<std::u16string> seen;
    for (const DirModule& module : dir.modules) {
        // Names are compared folded, the same form that keys the kinds map, so two modules cannot
        // share one entry there.
        if (!seen.insert(foldText(module.name)).second) {
            throw FormatError(u"Komponentenname " + text::inQuotes(module.name) + u" kommt doppelt vor");
        }
        try {
            const std::string stream =
                requireStream(*vba, module.streamName, u"VBA/" + module.streamName, limits, budget);
            // An offset equal to the stream size passes, leaving an empty container that
            // decompressContainer refuses for its missing signature.
            if (module.textOffset > stream.size()) throw FormatError(u"Quelltext-Offset hinter dem Stream-Ende");
            const std::string source =
                decompress(std::string_view(stream).substr(module.textOffset), limits, budget);
            result.modules.push_back({module.name, kindOf(module, kinds), decodeCodePage(source, dir.codePage)});
        } catch (const FormatError& e) {
            throw FormatError(u"Modul " + text::inQuotes(module.name) + u": " + e.reason());
        }
    }
    return result;
}

}  // namespace vbide::office
