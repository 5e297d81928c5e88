/*
 * Writes the hits of a scan in the chosen format, to a string or a stream. RowMaker can make rows
 * ahead into a source's rowTexts and note their place in the hit's location; writeRows later
 * copies those and makes the others on the spot with the same kind of row function. Rows made
 * ahead therefore need the same format and markers as the final output. The rows travel in chunks,
 * perhaps built on several threads, through HitsOutput, while SARIF has no row format and goes its
 * own way through asSarif.
 */
#include "output_formats.h"

#include "chunks_in_order.h"
#include "export_writer.h"
#include "json_text.h"
#include "text_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace cli {

// The longest value, -9223372036854775808, takes 20 characters, so the buffer suffices and the
// error code needs no check.
void appendDecimal(std::string& out, std::int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

namespace {

// The export layout of a row as the texts between its cells, in UTF-8,
// each followed by the cell that stands behind it: worked out once from
// the layout itself.
class TextLayout {
public:
    // Runs the export layout over a probe row and records what comes between the cells. Pieces A,
    // cell 0, B, cell 2 and a line end would give the steps {A, 0}, {B, 2} and {line end, -1}.
    TextLayout() {
        const results::ResultRow probe;
        std::u16string between;
        const auto cellOf = [&](std::u16string_view piece) {
            for (std::size_t cell = 0; cell < probe.cells.size(); ++cell) {
                // A cell is known by the address of its text, not by its content, which may be the
                // same in several cells. This relies on the layout passing views of the row's own
                // cells, not copies.
                if (piece.data() == probe.cells[cell].data()) return static_cast<int>(cell);
            }
            return -1;
        };
        results::forEachExportPiece(
            probe,
            [&](std::u16string_view piece) {
                const int cell = cellOf(piece);
                if (cell < 0) {
                    between += piece;
                    return;
                }
                // A cell closes the step begun by the text gathered before it. A layout with more
                // steps than kMostSteps makes at() throw instead of writing past the array.
                steps_.at(count_++) = Step{text::toUtf8(between), cell};
                between.clear();
            },
            [&] { between += u"\n"; });
        steps_.at(count_++) = Step{text::toUtf8(between), -1};
    }

    void append(std::string& out, const results::ResultRow& row) const {
        std::array<text::Utf8Piece, kMostSteps> pieces;
        for (std::size_t i = 0; i < count_; ++i) {
            const Step& step = steps_[i];
            pieces[i] = {step.before, step.cell < 0 ? std::u16string_view() : std::u16string_view(row.cells[step.cell])};
        }
        text::appendUtf8(out, std::span(pieces.data(), count_));
    }

private:
    struct Step {
        std::string before;
        int cell = -1;  // none: the text behind the last cell
    };
    static constexpr std::size_t kMostSteps = 8;  // four cells, and the text behind them
    std::array<Step, kMostSteps> steps_;
    std::size_t count_ = 0;
};

void appendTextRow(std::string& out, const results::ResultRow& row, const HitLocation& /*location*/,
                   bool /*document*/, std::string_view /*path*/, std::string_view /*marker*/) {
    // Built on the first call; several workers may arrive here at once, and the language lets one
    // of them build it while the others wait.
    static const TextLayout kLayout;
    kLayout.append(out, row);
}

// An array of objects, four spaces of indent per level, keys in this order.
void appendJsonRow(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                   std::string_view path, std::string_view marker) {
    // The three strings as appendJsonString writes them, in one pass.
    const std::array<text::Utf8Piece, 3> strings{
        text::Utf8Piece{",\n    {\n        \"modul\": \"", row.cells[results::SpalteModul]},
        text::Utf8Piece{"\",\n        \"prozedur\": \"", row.cells[results::SpalteProzedur]},
        text::Utf8Piece{"\",\n        \"todo\": \"", row.cells[results::SpalteToDo]}};
    // Only the cells go through the escapes; the quotes and line breaks of the frame around them
    // are written as they stand.
    text::appendUtf8Escaped(out, strings, jsonStringEscapes());
    out += "\",\n        \"zeile\": ";
    // Written without quotes, so the cell has to hold the text of a number.
    text::appendUtf8(out, row.cells[results::SpalteZeile]);
    out += ",\n        \"datei\": ";
    // The path and the marker arrive as finished literals with their quotes, since
    // appendJsonString is this format's appendName.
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
const text::Utf8Escapes& tsvEscapes() {
    static const text::Utf8Escapes kEscapes({{'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\\', "\\\\"}});
    return kEscapes;
}

void appendTsvField(std::string& out, std::u16string_view cell) { text::appendUtf8Escaped(out, cell, tsvEscapes()); }

void appendTsvRow(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                  std::string_view path, std::string_view marker) {
    // The tabs between the cells stand in the unescaped part of a piece; in the escaped part they
    // would turn into \t.
    const std::array<text::Utf8Piece, 4> cells{
        text::Utf8Piece{"", row.cells[0]}, text::Utf8Piece{"\t", row.cells[1]}, text::Utf8Piece{"\t", row.cells[2]},
        text::Utf8Piece{"\t", row.cells[3]}};
    text::appendUtf8Escaped(out, cells, tsvEscapes());
    out += '\t';
    out += path;
    out += '\t';
    // A hit in a document has no file line: the field stays empty, but its tabs remain, so the row
    // keeps its eight columns.
    if (!document) appendDecimal(out, location.fileLine);
    out += '\t';
    appendDecimal(out, location.column);
    out += '\t';
    out += marker;
    out += '\n';
}

// Text rows show neither path nor marker, so there is nothing to prepare for them.
void appendNothing(std::string& /*out*/, std::u16string_view /*text*/) {}

const RowFormat kTextRows{appendNothing, appendTextRow};
const RowFormat kJsonRows{appendJsonString, appendJsonRow, 2};  // the first row has no ",\n" before it
const RowFormat kTsvRows{appendTsvField, appendTsvRow};

// Null means that the format has no rows to make ahead or gather: RowMaker then makes none, and
// writeFormat calls asSarif instead.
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

// How the rows in order are cut into chunks of about the same size (from
// the texts made ahead): many rows are gathered on threads, since in
// another order than their arrival their texts lie scattered over more
// memory than the caches and the TLB cover.
ChunkPlan chunkPlanFor(const ScanResult& result, std::size_t rows) {
    constexpr std::size_t kChunkBytes = std::size_t{1} << 17;
    constexpr std::size_t kBytesARowMadeNow = 256;
    constexpr std::size_t kFewestChunks = 4;
    constexpr std::size_t kMostWorkers = 8;
    std::size_t bytes = 0;
    for (const SourceFile& source : result.sources) bytes += source.rowTexts.size();
    // Nothing was made ahead, so the size is estimated.
    if (bytes == 0) bytes = rows * kBytesARowMadeNow;
    // 10000 rows with 2560000 bytes give 10000 * 131072 / 2560000 = 512 rows a chunk and so 20
    // chunks. Below kChunkBytes the inner max makes the quotient equal to rows, one single chunk;
    // the outer one keeps at least one row a chunk even for very long rows or none at all.
    const std::size_t rowsAChunk = std::max<std::size_t>(1, rows * kChunkBytes / std::max(bytes, kChunkBytes));
    const std::size_t chunks = (rows + rowsAChunk - 1) / rowsAChunk;
    // With few chunks the calling thread does everything. The same happens when
    // hardware_concurrency returns 0 because the number is unknown.
    const std::size_t workers =
        chunks < kFewestChunks ? 0 : std::min<std::size_t>({chunks, std::thread::hardware_concurrency(), kMostWorkers});
    return {rows, rowsAChunk, workers};
}

// The rows in order: each as made ahead, or made now; made texts are
// copied, so a chunk is one piece however scattered its rows' texts are.
void writeRows(const ScanResult& result, HitsOutput& output, const RowFormat& format) {
    const auto tags = result.tagsWithMadeTexts();
    const ChunkPlan plan = chunkPlanFor(result, tags.size());
    // One entry for each worker and one more for the calling thread, which comes with the number
    // plan.workers. A thread touches its own entry only, so no lock is needed; the entry is filled
    // on first use.
    std::vector<std::optional<ResultTexts<RowFormat::AppendText>>> textsOf(plan.workers + 1);
    const auto make = [&](std::size_t worker, std::size_t first, std::size_t end, std::string& out) {
        auto& texts = textsOf[worker] ? *textsOf[worker] : textsOf[worker].emplace(result, format.appendName);
        std::size_t position = first;
        for (auto at = tags.at(first); position < end; ++at, ++position) {
            const auto tagged = *at;
            const HitLocation& location = result.locations.at(tagged.tag());
            const SourceFile& source = result.sourceOf(location);
            // Rows made ahead all carry the separator in front, as their place in the sorted
            // output is not known yet. It is cut from whichever row comes first, here for a copied
            // row and by the erase below for one made now.
            const std::size_t skip = position == 0 ? format.firstSkips : 0;
            // A size of 0 marks a row that was not made ahead.
            if (location.madeSize > 0) {
                out += std::string_view(source.rowTexts).substr(location.madeAt + skip, location.madeSize - skip);
                continue;
            }
            const std::size_t from = out.size();
            format.appendRow(out, tagged.row(), location, source.document, texts.path(location.source),
                             texts.marker(location.marker));
            out.erase(from, skip);
        }
    };
    writeChunksInOrder(plan, make, [&](std::string_view bytes) { output.write(bytes); });
}

}  // namespace

// Marker texts are escaped once and kept in the order given, since a location names its marker by
// index.
RowMaker::RowMaker(OutputFormat format, const std::vector<std::u16string>& markers) : format_(rowFormatOf(format)) {
    if (!format_) return;
    for (const auto& marker : markers) format_->appendName(markers_.emplace_back(), marker);
}

std::string RowMaker::pathText(std::u16string_view path) const {
    std::string text;
    if (format_) format_->appendName(text, path);
    return text;
}

// Needs a format that has rows: format_ is used unchecked here, unlike in make and pathText. A
// marker index out of range throws from at().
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
    // Starts with what the source already holds, so places noted by an earlier call stay right:
    // behind 100 bytes, a new row of 40 gets madeAt 100 and madeSize 40.
    made = source.rowTexts;
    for (const auto& row : rows) {
        // The tag, not the position in rows, tells which location belongs to a row.
        HitLocation& location = locations[row.tag];
        const std::size_t at = made.size();
        append(made, row, location, source.document, path);
        location.madeAt = static_cast<std::uint32_t>(at);
        location.madeSize = static_cast<std::uint32_t>(made.size() - at);
    }
    // Copied, not moved: a move would take the thread's room away and leave its spare capacity
    // with the source.
    source.rowTexts = std::string(made);
}

// A large piece goes straight to the stream instead of through the buffer; what was buffered
// before it must go out first, or the order would break. Without a stream everything gathers in
// text.
void HitsOutput::write(std::string_view bytes) {
    if (stream_ && bytes.size() >= kChunk) {
        flush();
        stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    text += bytes;
    rowWritten();
}

// Empties the text even without a stream, which is why formatHits moves the text out and does not
// call this.
void HitsOutput::flush() {
    if (stream_) stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
}

namespace {

void writeFormat(HitsOutput& output, const ScanResult& result, OutputFormat format) {
    switch (format) {
    case OutputFormat::Sarif: return asSarif(result, output);
    case OutputFormat::Json:
        // The usual frame would leave a blank line between the brackets when there are no rows.
        if (result.list.empty()) {
            output.text += "[\n]\n";
            return;
        }
        output.text += "[\n";
        writeRows(result, output, kJsonRows);
        // A JSON row ends without a line break, because the separator belongs to the row after it;
        // the last one gets its break here.
        output.text += "\n]\n";
        return;
    case OutputFormat::Tsv:
        // The names must stay in the order in which appendTsvRow writes its fields.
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
    // Whatever is still buffered, such as the closing bracket of the JSON array, would otherwise
    // be lost with output.
    output.flush();
}

}  // namespace cli
