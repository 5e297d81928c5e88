#include "mdl_FindeToDos.h"

#include "Suchoptionen.h"
#include "checked_math.h"
#include "error_report.h"
#include "mdl_ErgebnisAnzeige.h"
#include "object_ref.h"
#include "text_codec.h"

namespace mdl_FindeToDos {

namespace {

constexpr std::u16string_view kModul = u"Modul mdl_FindeToDos";

// VB's InStr(start, text, token): 1-based position, 0 when absent.
std::int32_t inStr(std::int32_t start, const std::u16string& haystack, std::u16string_view token) {
    if (start < 1 || static_cast<std::size_t>(start) > haystack.size()) return 0;
    const std::size_t at = haystack.find(token, static_cast<std::size_t>(start - 1));
    return at == std::u16string::npos ? 0 : static_cast<std::int32_t>(at) + 1;
}

bool hasCommentTokenBefore(const std::u16string& working, std::u16string_view token, std::int32_t column) {
    std::int32_t hit = inStr(1, working, token);
    while (hit > 0 && hit < column) {
        if (!IstPosInQuotes(working, hit)) return true;
        hit = inStr(hit + 1, working, token);
    }
    return false;
}

}  // namespace

bool IstPosInQuotes(const std::u16string& strZeile, std::int32_t lngPos) {
    bool result = false;
    try {
        std::int32_t opening = 0;
        std::int32_t closing = 0;
        do {
            opening = inStr(vb::checkedAdd(closing, 1), strZeile, u"\"");
            closing = inStr(vb::checkedAdd(opening, 1), strZeile, u"\"");
            if (opening > 0 && opening < lngPos && lngPos < closing) result = true;
        } while (!result && opening > 0 && opening < lngPos && closing > 0);
    } catch (...) {
        // The report names the tested line; built only when it is needed.
        vb::ReportExtras extras;
        extras.extraLine = u"Zeile: " + strZeile;
        vb::showErrorReport({kModul, u"IstPosInQuotes"}, vb::errorOf(std::current_exception()), extras);
        return false;
    }
    return result;
}

bool IstPosInKommentar(const std::shared_ptr<vbide::CodeModule>& objCodeModule, std::int32_t lngZeile,
                       std::int32_t lngSpalte) {
    bool result = false;
    vb::trap({kModul, u"IstPosInKommentar"}, [&] {
        vbide::CodeModule& module = vb::deref(objCodeModule);
        std::u16string working = module.Lines(lngZeile, 1);
        std::int32_t column = lngSpalte;
        std::size_t leading = 0;
        while (leading < working.size() && working[leading] == u' ') ++leading;
        working.erase(0, leading);
        column = vb::checkedAdd(column, -static_cast<std::int32_t>(leading));

        if (lngZeile > 1) {
            std::int32_t previous = lngZeile - 1;
            std::u16string trimmed(text::trimSpaces(module.Lines(previous, 1)));
            while (!trimmed.empty() && trimmed.back() == u'_') {
                trimmed.pop_back();
                working.insert(0, trimmed);
                column = vb::checkedAdd(column, static_cast<std::int32_t>(trimmed.size()));
                if (previous == 1) break;
                --previous;
                trimmed = std::u16string(text::trimSpaces(module.Lines(previous, 1)));
            }
        }

        if (working.starts_with(u"Rem ")) {
            result = true;
            return;
        }
        result = hasCommentTokenBefore(working, u"'", column) || hasCommentTokenBefore(working, u": Rem", column);
    });
    return result;
}

void FindToDos(const std::shared_ptr<vbide::VBComponent>& vbc) {
    vb::ReportExtras extras;
    try {
        if (vbc) extras.title = vbc->Name();
    } catch (...) {
        extras.title.clear();
    }
    vb::trap({kModul, u"FindToDos"}, [&] {
        const std::shared_ptr<vbide::CodeModule> module = vb::deref(vbc).CodeModule();
        std::int32_t lngZeile = 0;
        std::int32_t lngSpalte = 0;
        while (true) {
            std::int32_t endLine = vb::deref(module).CountOfLines();
            std::int32_t endColumn = -1;
            const bool found = module->Find(Suchoptionen.ToDoSuchwort, lngZeile, lngSpalte, endLine, endColumn,
                                            true, Suchoptionen.CaseSensitiv, false);
            if (!found) return;
            // The line is read once for both uses: nothing can change it in between.
            const std::u16string line = module->Lines(lngZeile, 1);
            if (!IstPosInQuotes(line, lngSpalte) && IstPosInKommentar(module, lngZeile, lngSpalte)) {
                const std::size_t cut = static_cast<std::size_t>(lngSpalte - 1) + Suchoptionen.ToDoSuchwort.size();
                std::u16string strToDo(
                    text::trimSpaces(cut < line.size() ? std::u16string_view(line).substr(cut) : u""));
                std::u16string strNameVBC = vbc->Name();
                vbide::vbext_ProcKind kind{};
                std::u16string strProcName = module->ProcOfLine(lngZeile, kind);
                std::int32_t zeile = lngZeile;
                mdl_ErgebnisAnzeige::ErgebnisAnzeige(strNameVBC, strProcName, strToDo, zeile);
            }
            lngSpalte = vb::checkedAdd(lngSpalte, 1);
        }
    }, extras);
}

}  // namespace mdl_FindeToDos
