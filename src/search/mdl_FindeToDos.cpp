#include "mdl_FindeToDos.h"

#include "Suchoptionen.h"
#include "checked_math.h"
#include "error_report.h"
#include "logical_line_prefix.h"
#include "mdl_ErgebnisAnzeige.h"
#include "object_ref.h"
#include "text_codec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mdl_FindeToDos {

namespace {

constexpr std::u16string_view kModul = u"Modul mdl_FindeToDos";

// Whether a comment token ("'" or ": Rem") that is no part of a literal
// starts before the 1-based `column` and fits in the text. A token lies in
// a literal, as IstPosInQuotes has it, when an odd number of quotes stands
// before it and another behind it. One pass up to the column.
bool hasCommentTokenBefore(std::u16string_view working, std::int32_t column) {
    constexpr std::u16string_view kRemAfterColon = u": Rem";
    if (column < 2 || working.empty()) return false;
    const std::size_t end = std::min(static_cast<std::size_t>(column - 1), working.size());
    bool oddQuotes = false;
    for (std::size_t at = 0; at < end; ++at) {
        const char16_t c = working[at];
        if (c == u'"') {
            oddQuotes = !oddQuotes;
            continue;
        }
        const bool token = c == u'\'' || (c == u':' && working.substr(at, kRemAfterColon.size()) == kRemAfterColon);
        if (token && !(oddQuotes && working.find(u'"', at) != std::u16string_view::npos)) return true;
    }
    return false;
}

// The lines continuing into `lngZeile`, trimmed and without their "_",
// bottom to top. The walk ends early, after line `stopAfter`, if it gets
// there (0: it does not stop early).
struct ContinuedPieces {
    std::vector<std::u16string> bottomToTop;
    bool stoppedEarly = false;
};

// Whether `text` ends in "_" once its trailing spaces are gone.
bool endsInUnderscore(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return end > 0 && text[end - 1] == u'_';
}

// `lineAbove`: the text of line lngZeile - 1 when the caller has read it.
ContinuedPieces continuedLinesAbove(vbide::CodeModule& module, std::int32_t lngZeile, std::int32_t stopAfter,
                                    const std::u16string_view* lineAbove = nullptr) {
    ContinuedPieces pieces;
    if (lineAbove && !endsInUnderscore(*lineAbove)) return pieces;
    for (std::int32_t previous = lngZeile - 1; previous >= 1; --previous) {
        const std::u16string text = module.Lines(previous, 1);
        const std::u16string_view trimmed = text::trimSpaces(text);
        if (trimmed.empty() || trimmed.back() != u'_') break;
        pieces.bottomToTop.emplace_back(trimmed.substr(0, trimmed.size() - 1));
        if (previous == stopAfter) {
            pieces.stoppedEarly = true;
            break;
        }
    }
    return pieces;
}

std::u16string joinedLinesAbove(vbide::CodeModule& module, std::int32_t lngZeile) {
    const ContinuedPieces pieces = continuedLinesAbove(module, lngZeile, 0);
    std::u16string joined;
    for (auto piece = pieces.bottomToTop.rbegin(); piece != pieces.bottomToTop.rend(); ++piece) joined += *piece;
    return joined;
}

}  // namespace

namespace {
bool isInQuotes(std::u16string_view strZeile, std::int32_t lngPos) {
    // Quotes pair up from the line start: lngPos lies inside a pair when an
    // odd number of them stands before it and the next one behind it.
    if (lngPos < 2) return false;
    const std::size_t before = std::min(static_cast<std::size_t>(lngPos - 1), strZeile.size());
    const auto opened = std::count(strZeile.begin(), strZeile.begin() + static_cast<std::ptrdiff_t>(before), u'"');
    if (opened % 2 == 0) return false;
    const std::size_t closing = strZeile.find(u'"', before);
    return closing != std::u16string_view::npos && closing >= static_cast<std::size_t>(lngPos);
}
}  // namespace

bool IstPosInQuotes(const std::u16string& strZeile, std::int32_t lngPos) { return isInQuotes(strZeile, lngPos); }

namespace {

// The continued lines above each line asked about, remembered for the next,
// lower one: a scan asks about its hits from top to bottom, so each line
// is read and joined once however long its logical line is.
class ContinuedLines {
public:
    // The lines continuing into `lngZeile`, read from `module`; `lineAbove`
    // as for continuedLinesAbove.
    const LogicalLinePrefix& above(vbide::CodeModule& module, std::int32_t lngZeile,
                                   const std::u16string_view* lineAbove) {
        if (lngZeile == line_) return prefix_;
        // Lower down, the walk may reach line_, whose own continued lines are kept.
        const bool onFromKept = line_ > 0 && lngZeile > line_;
        const ContinuedPieces pieces = continuedLinesAbove(module, lngZeile, onFromKept ? line_ : 0, lineAbove);
        if (!pieces.stoppedEarly) prefix_ = {};
        for (auto piece = pieces.bottomToTop.rbegin(); piece != pieces.bottomToTop.rend(); ++piece) prefix_.append(*piece);
        line_ = lngZeile;
        return prefix_;
    }

    // The text the comment test runs on, kept to spare an allocation per line.
    std::u16string& working() { return working_; }

private:
    std::int32_t line_ = 0;  // 0: nothing kept
    LogicalLinePrefix prefix_;
    std::u16string working_;
};

// `working`: the logical line up to the tested line and that line without
// its leading spaces.
bool isComment(std::u16string_view working, std::int32_t column) {
    return working.starts_with(u"Rem ") || hasCommentTokenBefore(working, column);
}

// Joins `line` (the text of line `lngZeile`) without its leading spaces to
// the lines continuing into it and looks for a comment start before the
// tested column.
bool isInComment(vbide::CodeModule& module, std::u16string_view line, const std::u16string_view* lineAbove,
                 std::int32_t lngZeile, std::int32_t lngSpalte, ContinuedLines& memo) {
    std::size_t leading = 0;
    while (leading < line.size() && line[leading] == u' ') ++leading;
    std::int32_t column = vb::checkedAdd(lngSpalte, -static_cast<std::int32_t>(leading));
    const LogicalLinePrefix& prefix = memo.above(module, lngZeile, lineAbove);
    column = vb::checkedAdd(column, vb::checkedNarrow<std::int32_t>(prefix.size()));
    // A column inside the continued lines (a search word that starts with
    // spaces) needs their whole text; otherwise the stand-in answers alike.
    const bool behindPrefix = column > static_cast<std::int64_t>(prefix.size());
    if (behindPrefix && prefix.size() == 0) return isComment(line.substr(leading), column);
    std::u16string& working = memo.working();
    working = behindPrefix ? prefix.standIn() : joinedLinesAbove(module, lngZeile);
    column = vb::checkedAdd(column, static_cast<std::int32_t>(working.size()) - static_cast<std::int32_t>(prefix.size()));
    working.append(line, leading);
    return isComment(working, column);
}

// The offset of the first CR in `text`, or npos; eight units a step where
// the processor can.
std::size_t firstCarriageReturn(std::u16string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; at + 8 <= text.size(); at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, cr)))) {
            return at + static_cast<std::size_t>(std::countr_zero(bits)) / 2;
        }
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] == u'\r') return at;
    }
    return std::u16string_view::npos;
}

// The line of a hit and the one above it, which the comment test needs
// when a line continues into the hit's: read in one call, and kept while
// the hits stay on the line (nothing changes the module during a search).
class HitLines {
public:
    void read(vbide::CodeModule& module, std::int32_t line) {
        if (line == line_) return;
        line_ = 0;
        text_ = line > 1 ? module.Lines(line - 1, 2) : module.Lines(line, 1);
        // No line holds a line break: the first ends the line above.
        const std::size_t split = line > 1 ? firstCarriageReturn(text_) : std::u16string::npos;
        hasAbove_ = split != std::u16string::npos && split + 1 < text_.size() && text_[split + 1] == u'\n';
        if (line > 1 && !hasAbove_) text_ = module.Lines(line, 1);
        const std::u16string_view text(text_);
        above_ = hasAbove_ ? text.substr(0, split) : std::u16string_view();
        lineText_ = hasAbove_ ? text.substr(split + 2) : text;
        line_ = line;
    }
    std::u16string_view line() const { return lineText_; }
    const std::u16string_view* above() const { return hasAbove_ ? &above_ : nullptr; }

private:
    std::int32_t line_ = 0;  // 0: nothing read
    std::u16string text_;
    std::u16string_view above_;
    std::u16string_view lineText_;
    bool hasAbove_ = false;
};

// `hit`: line `lngZeile` read by the caller; nothing: read here.
bool trappedIsInComment(const std::shared_ptr<vbide::CodeModule>& objCodeModule, const HitLines* hit,
                        std::int32_t lngZeile, std::int32_t lngSpalte, ContinuedLines& memo) {
    bool result = false;
    vb::trap({kModul, u"IstPosInKommentar"}, [&] {
        vbide::CodeModule& module = vb::deref(objCodeModule);
        result = hit ? isInComment(module, hit->line(), hit->above(), lngZeile, lngSpalte, memo)
                     : isInComment(module, module.Lines(lngZeile, 1), nullptr, lngZeile, lngSpalte, memo);
    });
    return result;
}

}  // namespace

bool IstPosInKommentar(const std::shared_ptr<vbide::CodeModule>& objCodeModule, std::int32_t lngZeile,
                       std::int32_t lngSpalte) {
    ContinuedLines memo;
    return trappedIsInComment(objCodeModule, nullptr, lngZeile, lngSpalte, memo);
}

void FindToDos(const std::shared_ptr<vbide::VBComponent>& vbc) {
    vb::ReportExtras extras;
    bool named = false;  // extras.title holds the component's name
    try {
        if (vbc) extras.title = vbc->Name(), named = true;
    } catch (...) {
        extras.title.clear();
    }
    vb::trap({kModul, u"FindToDos"}, [&] {
        const std::shared_ptr<vbide::CodeModule> module = vb::deref(vbc).CodeModule();
        std::int32_t lngZeile = 0;
        std::int32_t lngSpalte = 0;
        ContinuedLines continued;
        HitLines hitLines;
        // Room kept from hit to hit; every hit sets them afresh.
        std::u16string strToDo;
        std::u16string strNameVBC;
        std::u16string strProcName;
        while (true) {
            std::int32_t endLine = vb::deref(module).CountOfLines();
            std::int32_t endColumn = -1;
            const bool found = module->Find(Suchoptionen.ToDoSuchwort, lngZeile, lngSpalte, endLine, endColumn,
                                            true, Suchoptionen.CaseSensitiv, false);
            if (!found) return;
            hitLines.read(*module, lngZeile);
            const std::u16string_view line = hitLines.line();
            if (!isInQuotes(line, lngSpalte) && trappedIsInComment(module, &hitLines, lngZeile, lngSpalte, continued)) {
                const std::size_t cut = static_cast<std::size_t>(lngSpalte - 1) + Suchoptionen.ToDoSuchwort.size();
                strToDo.assign(text::trimSpaces(cut < line.size() ? line.substr(cut) : u""));
                // The name does not change during the search: read once.
                if (named) {
                    strNameVBC.assign(extras.title);
                } else {
                    strNameVBC = vbc->Name();
                }
                vbide::vbext_ProcKind kind{};
                strProcName = module->ProcOfLine(lngZeile, kind);
                std::int32_t zeile = lngZeile;
                mdl_ErgebnisAnzeige::ErgebnisAnzeige(strNameVBC, strProcName, strToDo, zeile);
            }
            lngSpalte = vb::checkedAdd(lngSpalte, 1);
        }
    }, extras);
}

}  // namespace mdl_FindeToDos
