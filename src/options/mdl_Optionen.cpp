#include "mdl_Optionen.h"

#include "Suchoptionen.h"
#include "error_report.h"
#include "settings_store.h"
#include "text_find.h"

#include <optional>

namespace mdl_Optionen {

namespace {
constexpr std::u16string_view kModul = u"Modul mdl_Optionen";

// A decimal number as VB reads it: blanks around, a sign, digits with an
// optional fraction (point or comma). Returns whether it is zero.
std::optional<bool> numberIsZero(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) ++i;
    bool digits = false;
    bool zero = true;
    bool separator = false;
    for (; i < end; ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (c != u'0') zero = false;
        } else if ((c == u'.' || c == u',') && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return zero;
}
}  // namespace

bool CBool(std::u16string_view text) {
    if (const auto zero = numberIsZero(text)) return !*zero;
    const std::u16string folded = vbide::foldText(text);
    if (folded == u"true") return true;
    if (folded == u"false") return false;
    vb::raise(vb::err::TypenUnverträglich);
}

std::optional<std::u16string> OptionLesen(std::u16string_view strSchlüssel, std::u16string_view strStandard) {
    std::optional<std::u16string> result;
    vb::trap({kModul, u"OptionLesen"}, [&] {
        std::u16string value = vb::GetSetting(kAnwendung, kAbschnitt, strSchlüssel, kUnbekannt);
        if (value != kUnbekannt) {
            result = std::move(value);
            return;
        }
        // The default holds for this run even when it cannot be stored.
        result = std::u16string(strStandard);
        vb::SaveSetting(kAnwendung, kAbschnitt, strSchlüssel, strStandard);
    });
    return result;
}

void OptionenLesen() {
    vb::trap({kModul, u"OptionenLesen"}, [&] {
        Suchoptionen.ToDoSuchwort = OptionLesen(kSchlüsselSuchwort, kStandardSuchwort).value_or(u"");
        const auto flag = OptionLesen(kSchlüsselCaseSensitiv, kStandardCaseSensitiv);
        Suchoptionen.CaseSensitiv = flag ? CBool(*flag) : false;
    });
}

void OptionenSchreiben(std::u16string_view strSuchwort, bool blnCaseSensitiv) {
    vb::SaveSetting(kAnwendung, kAbschnitt, kSchlüsselSuchwort, strSuchwort);
    vb::SaveSetting(kAnwendung, kAbschnitt, kSchlüsselCaseSensitiv, blnCaseSensitiv ? u"1" : u"0");
}

}  // namespace mdl_Optionen
