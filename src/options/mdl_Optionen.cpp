#include "mdl_Optionen.h"

#include "Suchoptionen.h"
#include "error_report.h"
#include "settings_store.h"
#include "text_find.h"

#include <optional>

namespace mdl_Optionen {

namespace {
constexpr std::u16string_view kModul = u"Modul mdl_Optionen";

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::optional<int> digitValue(char16_t c, int base) {
    int value = 99;
    if (c >= u'0' && c <= u'9') value = c - u'0';
    else if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
    if (value >= base) return std::nullopt;
    return value;
}

// Digits of `base` from `i` on; nothing unless there is at least one.
// Returns whether they are all zero and moves `i` past them.
std::optional<bool> digitsAreZero(std::u16string_view text, std::size_t& i, int base) {
    const std::size_t first = i;
    bool zero = true;
    for (; i < text.size(); ++i) {
        const auto value = digitValue(text[i], base);
        if (!value) break;
        if (*value != 0) zero = false;
    }
    if (i == first) return std::nullopt;
    return zero;
}

// &H hexadecimal, &O (or a bare &) octal.
std::optional<bool> prefixedNumberIsZero(std::u16string_view text) {
    std::size_t i = 1;
    int base = 8;
    if (i < text.size() && (text[i] == u'H' || text[i] == u'h')) {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == u'O' || text[i] == u'o')) {
        ++i;
    }
    const auto zero = digitsAreZero(text, i, base);
    if (!zero || i != text.size()) return std::nullopt;
    return zero;
}

// A number in any form VB reads from text, blanks around: a sign, decimal
// digits with one separator (point or comma; digits on either side) and an
// exponent (E or D, a sign, digits); or &H/&O/& digits. Returns whether it
// is zero.
std::optional<bool> numberIsZero(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.starts_with(u'&')) return prefixedNumberIsZero(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const auto whole = digitsAreZero(text, i, 10);
    std::optional<bool> fraction;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) fraction = digitsAreZero(text, ++i, 10);
    if (!whole && !fraction) return std::nullopt;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (!digitsAreZero(text, i, 10)) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return whole.value_or(true) && fraction.value_or(true);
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
