#include "output_formats.h"

#include "export_writer.h"
#include "json_text.h"
#include "text_codec.h"

#include <array>
#include <charconv>
#include <iterator>

namespace cli {

void appendDecimal(std::string& out, std::int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

namespace {

using results::ResultList;

std::string asText(const ResultList& list) {
    constexpr std::size_t kPieces = 13;  // a row's export block: nine pieces and four line ends
    std::string out;
    std::array<std::u16string_view, kPieces> pieces;
    for (const auto& row : list.rows()) {
        std::size_t count = 0;
        results::forEachExportPiece(
            row, [&](std::u16string_view piece) { pieces.at(count++) = piece; },
            [&] { pieces.at(count++) = u"\n"; });
        text::appendUtf8(out, std::span(pieces.data(), count));
    }
    return out;
}

// An array of objects, four spaces of indent per level, keys in this order.
std::string asJson(const ScanResult& result) {
    if (result.list.empty()) return "[\n]\n";
    ResultTexts texts(result, appendJsonString);
    std::string out = "[\n";
    bool first = true;
    for (const auto& row : result.list.rows()) {
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += first ? "    {\n" : ",\n    {\n";
        first = false;
        out += "        \"modul\": ";
        appendJsonString(out, row.cells[results::SpalteModul]);
        out += ",\n        \"prozedur\": ";
        appendJsonString(out, row.cells[results::SpalteProzedur]);
        out += ",\n        \"todo\": ";
        appendJsonString(out, row.cells[results::SpalteToDo]);
        out += ",\n        \"zeile\": ";
        text::appendUtf8(out, row.cells[results::SpalteZeile]);
        out += ",\n        \"datei\": ";
        out += texts.path(location.source);
        out += ",\n        \"dateizeile\": ";
        if (source.document) out += "null";
        else appendDecimal(out, location.fileLine);
        out += ",\n        \"spalte\": ";
        appendDecimal(out, location.column);
        out += ",\n        \"marker\": ";
        out += texts.marker(location.marker);
        out += "\n    }";
    }
    out += "\n]\n";
    return out;
}

// Tab, line breaks and backslash are escaped, so every row stays one line.
void appendTsvField(std::string& out, std::u16string_view cell) {
    static const text::Utf8Escapes kEscapes({{'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\\', "\\\\"}});
    text::appendUtf8Escaped(out, cell, kEscapes);
}

std::string asTsv(const ScanResult& result) {
    ResultTexts texts(result, appendTsvField);
    std::string out = "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";
    for (const auto& row : result.list.rows()) {
        for (const auto& cell : row.cells) {
            appendTsvField(out, cell);
            out += '\t';
        }
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += texts.path(location.source);
        out += '\t';
        if (!source.document) appendDecimal(out, location.fileLine);
        out += '\t';
        appendDecimal(out, location.column);
        out += '\t';
        out += texts.marker(location.marker);
        out += '\n';
    }
    return out;
}

}  // namespace

std::string formatHits(const ScanResult& result, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text: return asText(result.list);
    case OutputFormat::Json: return asJson(result);
    case OutputFormat::Tsv: return asTsv(result);
    case OutputFormat::Grep: return asGrepLines(result);
    case OutputFormat::Sarif: return asSarif(result);
    case OutputFormat::Github: return asGithubCommands(result);
    }
    return {};
}

}  // namespace cli
