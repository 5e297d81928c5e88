#pragma once
// From the text of an exported module file (or a module stream of a
// document) to the lines the editor shows: headers, the VERSION block and
// attribute lines are hidden.

#include "line_buffer.h"
#include "source_origin.h"
#include "vbide.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

enum class ModuleFileKind { Standard, Class, Form };

// The editor takes no line longer than this many characters.
inline constexpr std::size_t kMaxLineLength = 1023;

// Bytes starting with the UTF-8 byte-order mark are UTF-8 (mark dropped);
// everything else is Windows-1252.
std::u16string decodeSourceBytes(std::string_view bytes);

// Physical lines ending at CR LF, LF or CR; a final terminator opens no line.
std::vector<std::u16string_view> splitPhysicalLines(std::u16string_view text);

// The quoted value of the first `Attribute VB_Name = "…"` line, if any.
std::optional<std::u16string> componentNameOf(const std::vector<std::u16string_view>& lines);
bool hasBaseAttribute(const std::vector<std::u16string_view>& lines);
// `Attribute <Name>.VB_<Word>[.VB_<Word>] = …`, after leading blanks and tabs.
bool isMemberAttributeLine(std::u16string_view line);

// Index of the first line after the VERSION block of a class or form file
// (0 when there is none); nothing when the block never ends.
std::optional<std::size_t> endOfVersionBlock(const std::vector<std::u16string_view>& lines, ModuleFileKind kind);

// The code lines after `first`: the header run of attribute lines directly
// at `first` is dropped, and member attribute lines everywhere after it.
// `hidden`, when given, learns which physical lines were left out.
LineBuffer visibleCodeLines(const std::vector<std::u16string_view>& lines, std::size_t first,
                            HiddenLines* hidden = nullptr);

// --- the same rules over a module's whole text, kept as it was read ---

// A module file's text: Windows-1252 bytes as read, or a UTF-8 file
// transcoded once, to bytes when every character has one, else to UTF-16.
struct SourceText {
    std::string_view read;                  // the file's bytes (not owned)
    std::optional<std::string> transcoded;  // a UTF-8 file in Windows-1252 bytes
    std::u16string wide;
    bool isWide = false;
    std::string_view narrow() const { return transcoded ? std::string_view(*transcoded) : read; }
};
SourceText sourceTextOf(std::string_view bytes);

// Thrown by the functions below: the 1-based physical line that is longer
// than kMaxLineLength.
struct LineTooLong {
    std::int32_t line;
};
// Thrown by codeLinesOf: the text holds a NUL byte.
struct HoldsNul {};

struct ModuleHead {
    std::size_t codeStart = 0;  // offset of the first line after the VERSION block
    std::optional<std::u16string> name;
};
// Nothing when the VERSION block never ends. Reads only the lines it needs.
std::optional<ModuleHead> moduleHeadOf(const SourceText& text, ModuleFileKind kind);
// An `Attribute VB_Base` line anywhere (a document module's class file).
bool hasBaseAttribute(const SourceText& text);
// Raises LineTooLong; cheap, as it looks at about one byte in a thousand.
void checkLineLengths(const SourceText& text);
// Where the visible lines from `codeStart` on lie in the text, and which
// lines are hidden. Raises LineTooLong or HoldsNul, so that a module it
// splits needs neither checkLineLengths nor a look for NUL bytes before.
struct CodeLines {
    LineBuffer::Bounds bounds;
    HiddenLines hidden;
};
CodeLines codeLinesOf(const SourceText& text, std::size_t codeStart);

}  // namespace vbide
