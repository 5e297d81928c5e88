#include "output_formats.h"

#include "export_writer.h"
#include "json_text.h"
#include "text_codec.h"

namespace cli {

namespace {

std::string asText(const results::ResultList& list) {
    std::string out;
    for (const auto& row : list.rows()) {
        for (const auto& line : results::exportBlock(row)) {
            out += text::toUtf8(line);
            out += '\n';
        }
    }
    return out;
}

// An array of objects, four spaces of indent per level, keys in this order.
std::string asJson(const results::ResultList& list) {
    if (list.empty()) return "[\n]\n";
    std::string out = "[\n";
    bool first = true;
    for (const auto& row : list.rows()) {
        out += first ? "    {\n" : ",\n    {\n";
        first = false;
        out += "        \"modul\": ";
        appendJsonString(out, row.cells[results::SpalteModul]);
        out += ",\n        \"prozedur\": ";
        appendJsonString(out, row.cells[results::SpalteProzedur]);
        out += ",\n        \"todo\": ";
        appendJsonString(out, row.cells[results::SpalteToDo]);
        out += ",\n        \"zeile\": ";
        out += text::toUtf8(row.cells[results::SpalteZeile]);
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

std::string asTsv(const results::ResultList& list) {
    std::string out = "Modul\tProzedur\tToDo\tZeile\n";
    for (const auto& row : list.rows()) {
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            if (i > 0) out += '\t';
            out += tsvField(row.cells[i]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string formatRows(const results::ResultList& list, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text: return asText(list);
    case OutputFormat::Json: return asJson(list);
    case OutputFormat::Tsv: return asTsv(list);
    }
    return {};
}

}  // namespace cli
