#pragma once
// The search options in the per-user settings store.

#include <optional>
#include <string>
#include <string_view>

namespace mdl_Optionen {

inline constexpr std::u16string_view kAnwendung = u"Brennholt-Tools";
inline constexpr std::u16string_view kAbschnitt = u"KX VBA-Zettelwart";
inline constexpr std::u16string_view kSchlüsselSuchwort = u"ToDoSuchwort";
inline constexpr std::u16string_view kSchlüsselCaseSensitiv = u"CaseSensitiv";
inline constexpr std::u16string_view kStandardSuchwort = u"ToDo:";
inline constexpr std::u16string_view kStandardCaseSensitiv = u"1";
// Stands for "no value stored".
inline constexpr std::u16string_view kUnbekannt = u"Unbekannt";

// Reads one key; an absent key (or the sentinel) writes and returns the default.
// When the store cannot be read: the report, then nothing (VB's Empty, which
// reads as an empty text or as false). When the default cannot be written:
// the report, and the default is returned all the same.
std::optional<std::u16string> OptionLesen(std::u16string_view strSchlüssel, std::u16string_view strStandard);

// Refreshes Suchoptionen from the store.
void OptionenLesen();

// The storage half of saving the dialog: the word verbatim, then the
// check-box state as "1" or "0". Failures reach the caller.
void OptionenSchreiben(std::u16string_view strSuchwort, bool blnCaseSensitiv);

// VB's conversion of a text to a boolean: numbers in every form VB reads
// (decimal with exponent, &H, &O; zero is false) and the words True/False
// in any letter case; anything else is error 13.
bool CBool(std::u16string_view text);

}  // namespace mdl_Optionen
