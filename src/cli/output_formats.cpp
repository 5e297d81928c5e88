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

void asText(const ResultList& list, HitsOutput& output) {
    constexpr std::size_t kPieces = 13;  // a row's export block: nine pieces and four line ends
    std::array<std::u16string_view, kPieces> pieces;
    for (const auto& row : list.rows()) {
        std::size_t count = 0;
        results::forEachExportPiece(
            row, [&](std::u16string_view piece) { pieces.at(count++) = piece; },
            [&] { pieces.at(count++) = u"\n"; });
        text::appendUtf8(output.text, std::span(pieces.data(), count));
        output.rowWritten();
    }
}

// An array of objects, four spaces of indent per level, keys in this order.
void asJson(const ScanResult& result, HitsOutput& output) {
    std::string& out = output.text;
    if (result.list.empty()) {
        out += "[\n]\n";
        return;
    }
    ResultTexts texts(result, appendJsonString);
    out += "[\n";
    bool first = true;
    for (const auto& row : result.rowsWithLocations()) {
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
        output.rowWritten();
    }
    out += "\n]\n";
}

// Tab, line breaks and backslash are escaped, so every row stays one line.
void appendTsvField(std::string& out, std::u16string_view cell) {
    static const text::Utf8Escapes kEscapes({{'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\\', "\\\\"}});
    text::appendUtf8Escaped(out, cell, kEscapes);
}

void asTsv(const ScanResult& result, HitsOutput& output) {
    ResultTexts texts(result, appendTsvField);
    std::string& out = output.text;
    out += "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";
    for (const auto& row : result.rowsWithLocations()) {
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
        output.rowWritten();
    }
}

}  // namespace

void HitsOutput::flush() {
    if (stream_) stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
}

namespace {

void writeFormat(HitsOutput& output, const ScanResult& result, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text: return asText(result.list, output);
    case OutputFormat::Json: return asJson(result, output);
    case OutputFormat::Tsv: return asTsv(result, output);
    case OutputFormat::Grep: return asGrepLines(result, output);
    case OutputFormat::Sarif: return asSarif(result, output);
    case OutputFormat::Github: return asGithubCommands(result, output);
    }
}

}  // namespace

std::string formatHits(const ScanResult& result, OutputFormat format) {
    HitsOutput output;
    writeFormat(output, result, format);
    return std::move(output.text);
}

void writeHits(std::ostream& out, const ScanResult& result, OutputFormat format) {
    HitsOutput output(&out);
    writeFormat(output, result, format);
    output.flush();
}

}  // namespace cli
