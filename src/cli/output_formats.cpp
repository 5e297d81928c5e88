#include "output_formats.h"

#include "export_writer.h"
#include "json_text.h"
#include "text_codec.h"

namespace cli {

namespace {

std::string asText(const ScanResult& result) {
    std::string out;
    for (const auto& row : result.list.rows()) {
        for (const auto& line : results::exportBlock(row)) {
            out += text::toUtf8(line);
            out += '\n';
        }
    }
    return out;
}

// An array of objects, four spaces of indent per level, keys in this order.
std::string asJson(const ScanResult& result) {
    if (result.list.empty()) return "[\n]\n";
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
        appendJsonString(out, source.path);
        out += ",\n        \"dateizeile\": ";
        out += source.document ? "null" : std::to_string(location.fileLine);
        out += ",\n        \"spalte\": ";
        out += std::to_string(location.column);
        out += ",\n        \"marker\": ";
        appendJsonString(out, result.markers.at(location.marker));
        out += "\n    }";
    }
    out += "\n]\n";
    return out;
}

// Tab, line breaks and backslash are escaped, so every row stays one line.
std::string tsvField(const std::u16string& cell) {
    std::string out;
    for (char c : text::toUtf8(cell)) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string asTsv(const ScanResult& result) {
    std::string out = "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";
    for (const auto& row : result.list.rows()) {
        for (const auto& cell : row.cells) {
            out += tsvField(cell);
            out += '\t';
        }
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += tsvField(source.path);
        out += '\t';
        if (!source.document) out += std::to_string(location.fileLine);
        out += '\t';
        out += std::to_string(location.column);
        out += '\t';
        out += tsvField(result.markers.at(location.marker));
        out += '\n';
    }
    return out;
}

}  // namespace

std::string formatHits(const ScanResult& result, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text: return asText(result);
    case OutputFormat::Json: return asJson(result);
    case OutputFormat::Tsv: return asTsv(result);
    case OutputFormat::Grep: return asGrepLines(result);
    case OutputFormat::Sarif: return asSarif(result);
    case OutputFormat::Github: return asGithubCommands(result);
    }
    return {};
}

}  // namespace cli
