#pragma once
// From the text of an exported module file (or a module stream of a
// document) to the lines the editor shows: headers, the VERSION block and
// attribute lines are hidden.

#include "line_buffer.h"
#include "source_origin.h"
#include "vbide.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

enum class ModuleFileKind { Standard, Class, Form };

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

}  // namespace vbide
