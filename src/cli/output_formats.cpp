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

void appendTextRow(std::string& out, const results::ResultRow& row, const HitLocation& /*location*/,
                   bool /*document*/, std::string_view /*path*/, std::string_view /*marker*/) {
    constexpr std::size_t kPieces = 13;  // a row's export block: nine pieces and four line ends
    std::array<std::u16string_view, kPieces> pieces;
    std::size_t count = 0;
    results::forEachExportPiece(
        row, [&](std::u16string_view piece) { pieces.at(count++) = piece; },
        [&] { pieces.at(count++) = u"\n"; });
    text::appendUtf8(out, std::span(pieces.data(), count));
}

// An array of objects, four spaces of indent per level, keys in this order.
void appendJsonRow(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                   std::string_view path, std::string_view marker) {
    out += ",\n    {\n        \"modul\": ";
    appendJsonString(out, row.cells[results::SpalteModul]);
    out += ",\n        \"prozedur\": ";
    appendJsonString(out, row.cells[results::SpalteProzedur]);
    out += ",\n        \"todo\": ";
    appendJsonString(out, row.cells[results::SpalteToDo]);
    out += ",\n        \"zeile\": ";
    text::appendUtf8(out, row.cells[results::SpalteZeile]);
    out += ",\n        \"datei\": ";
    out += path;
    out += ",\n        \"dateizeile\": ";
    if (document) out += "null";
    else appendDecimal(out, location.fileLine);
    out += ",\n        \"spalte\": ";
    appendDecimal(out, location.column);
    out += ",\n        \"marker\": ";
    out += marker;
    out += "\n    }";
}

// Tab, line breaks and backslash are escaped, so every row stays one line.
void appendTsvField(std::string& out, std::u16string_view cell) {
    static const text::Utf8Escapes kEscapes({{'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\\', "\\\\"}});
    text::appendUtf8Escaped(out, cell, kEscapes);
}

void appendTsvRow(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                  std::string_view path, std::string_view marker) {
    for (const auto& cell : row.cells) {
        appendTsvField(out, cell);
        out += '\t';
    }
    out += path;
    out += '\t';
    if (!document) appendDecimal(out, location.fileLine);
    out += '\t';
    appendDecimal(out, location.column);
    out += '\t';
    out += marker;
    out += '\n';
}

void appendNothing(std::string& /*out*/, std::u16string_view /*text*/) {}

const RowFormat kTextRows{appendNothing, appendTextRow};
const RowFormat kJsonRows{appendJsonString, appendJsonRow, 2};  // the first row has no ",\n" before it
const RowFormat kTsvRows{appendTsvField, appendTsvRow};

const RowFormat* rowFormatOf(OutputFormat format) {
    switch (format) {
    case OutputFormat::Text: return &kTextRows;
    case OutputFormat::Json: return &kJsonRows;
    case OutputFormat::Tsv: return &kTsvRows;
    case OutputFormat::Grep: return &kGrepRows;
    case OutputFormat::Github: return &kGithubRows;
    case OutputFormat::Sarif: return nullptr;  // its rows are too large to hold twice
    }
    return nullptr;
}

// The rows in order: each as made ahead, or made now. Made texts that
// follow each other in their source's rowTexts go out as one piece.
void writeRows(const ScanResult& result, HitsOutput& output, const RowFormat& format) {
    ResultTexts texts(result, format.appendName);
    std::string& out = output.text;
    std::string_view pending;
    bool first = true;
    for (const auto& tagged : result.tagsWithMadeTexts()) {
        const HitLocation& location = result.locations.at(tagged.tag());
        const SourceFile& source = result.sourceOf(location);
        const std::size_t skip = first ? format.firstSkips : 0;
        first = false;
        if (location.madeSize > 0) {
            const std::string_view made =
                std::string_view(source.rowTexts).substr(location.madeAt + skip, location.madeSize - skip);
            if (!pending.empty() && pending.data() + pending.size() == made.data()) {
                pending = std::string_view(pending.data(), pending.size() + made.size());
            } else {
                output.write(pending);
                pending = made;
            }
            continue;
        }
        output.write(pending);
        pending = {};
        const std::size_t at = out.size();
        format.appendRow(out, tagged.row(), location, source.document, texts.path(location.source),
                         texts.marker(location.marker));
        out.erase(at, skip);
        output.rowWritten();
    }
    output.write(pending);
}

}  // namespace

RowMaker::RowMaker(OutputFormat format, const std::vector<std::u16string>& markers) : format_(rowFormatOf(format)) {
    if (!format_) return;
    for (const auto& marker : markers) format_->appendName(markers_.emplace_back(), marker);
}

std::string RowMaker::pathText(std::u16string_view path) const {
    std::string text;
    if (format_) format_->appendName(text, path);
    return text;
}

void RowMaker::append(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                      std::string_view path) const {
    format_->appendRow(out, row, location, document, path, markers_.at(location.marker));
}

void RowMaker::make(SourceFile& source, std::span<const results::ResultRow> rows,
                    std::span<HitLocation> locations) const {
    if (!format_) return;
    const std::string path = pathText(source.path);
    // Made in room the thread keeps, then held at their size.
    thread_local std::string made;
    made = source.rowTexts;
    for (const auto& row : rows) {
        HitLocation& location = locations[row.tag];
        const std::size_t at = made.size();
        append(made, row, location, source.document, path);
        location.madeAt = static_cast<std::uint32_t>(at);
        location.madeSize = static_cast<std::uint32_t>(made.size() - at);
    }
    source.rowTexts = std::string(made);
}

void HitsOutput::write(std::string_view bytes) {
    if (stream_ && bytes.size() >= kChunk) {
        flush();
        stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    text += bytes;
    rowWritten();
}

void HitsOutput::flush() {
    if (stream_) stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
}

namespace {

void writeFormat(HitsOutput& output, const ScanResult& result, OutputFormat format) {
    switch (format) {
    case OutputFormat::Sarif: return asSarif(result, output);
    case OutputFormat::Json:
        if (result.list.empty()) {
            output.text += "[\n]\n";
            return;
        }
        output.text += "[\n";
        writeRows(result, output, kJsonRows);
        output.text += "\n]\n";
        return;
    case OutputFormat::Tsv:
        output.text += "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";
        return writeRows(result, output, kTsvRows);
    case OutputFormat::Text:
    case OutputFormat::Grep:
    case OutputFormat::Github: return writeRows(result, output, *rowFormatOf(format));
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
