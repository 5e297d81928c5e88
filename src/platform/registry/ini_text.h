#pragma once
// How keys and values stand in the registry file's lines.
//
// Values are raw text: everything after the first '=' up to the end of the
// line is the value, blanks, commas and quotes included, so what a user
// writes is what is read. Files written by the earlier store used Qt's INI
// escaping (quotes around values with blanks or commas, backslash escapes,
// a doubled leading '@'); a value that is exactly the escaped form of
// another text is read as that text, so those files read as before. A text
// whose raw form would be taken for such an escape, or that holds a line
// break, is written escaped; everything else is written raw.
//
// Keys keep the earlier layout: '/' in a path becomes '\', characters
// outside [A-Za-z0-9_.-] become %XX or %UXXXX.

#include <optional>
#include <string>
#include <string_view>

namespace platform::ini {

std::string encodeKey(std::u16string_view key);
std::u16string decodeKey(std::string_view bytes);

std::string encodeValue(std::u16string_view value);
std::u16string decodeValue(std::string_view bytes);

// The escaped form the earlier store wrote for a text.
std::string escapedValue(std::u16string_view value);

}  // namespace platform::ini
