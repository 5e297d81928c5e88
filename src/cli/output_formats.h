#pragma once
// The rows as the terminal gets them, in UTF-8: the export layout, JSON,
// TSV, compiler-style lines, SARIF or GitHub workflow commands.

#include "cli_options.h"
#include "scan_result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

std::string formatHits(const ScanResult& result, OutputFormat format);
// The same bytes onto `out`, a chunk at a time as the rows are written:
// the whole output is never held.
void writeHits(std::ostream& out, const ScanResult& result, OutputFormat format);

// Where a format writes: `text`, written to the stream (if there is one)
// whenever a row leaves a chunk's worth in it.
class HitsOutput {
public:
    explicit HitsOutput(std::ostream* stream = nullptr) : stream_(stream) {}
    std::string text;
    void rowWritten() {
        if (stream_ && text.size() >= kChunk) flush();
    }
    // Rows already written out, as one piece.
    void write(std::string_view bytes);
    void flush();

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;
    std::ostream* stream_;
};

// The number's decimal digits (and sign) onto the end of `out`.
void appendDecimal(std::string& out, std::int64_t value);

// The texts of a result's file paths and markers as a format writes them
// (`append(out, text)`), each worked out once however many rows name it.
template <class Append>
class ResultTexts {
public:
    ResultTexts(const ScanResult& result, Append append)
        : result_(result), append_(std::move(append)), paths_(result.sources.size()), markers_(result.markers.size()) {}
    const std::string& path(std::uint32_t source) { return once(paths_.at(source), result_.sources.at(source).path); }
    const std::string& marker(std::uint32_t marker) { return once(markers_.at(marker), result_.markers.at(marker)); }

private:
    const std::string& once(std::optional<std::string>& text, std::u16string_view from) {
        if (!text) append_(text.emplace(), from);
        return *text;
    }

    const ScanResult& result_;
    Append append_;
    std::vector<std::optional<std::string>> paths_;
    std::vector<std::optional<std::string>> markers_;
};

// How a format whose rows stand on their own writes a row: each row's text
// depends on nothing but the row, its location, its source's path and its
// marker, so it can be made ahead, on the thread that found the hit.
struct RowFormat {
    using AppendText = void (*)(std::string& out, std::u16string_view text);
    AppendText appendName;  // a path or a marker, as the format writes it
    void (*appendRow)(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                      std::string_view path, std::string_view marker);
    std::size_t firstSkips = 0;  // bytes the first row leaves out (what stands between rows)
};
// One line per hit for editors and CI (line_formats.cpp).
extern const RowFormat kGrepRows;
extern const RowFormat kGithubRows;

// Makes the texts of rows ahead, in the format they will be written in.
class RowMaker {
public:
    RowMaker() = default;  // makes nothing
    // Nothing is made for a format without a RowFormat.
    RowMaker(OutputFormat format, const std::vector<std::u16string>& markers);
    bool makesTexts() const { return format_ != nullptr; }
    // Makes the texts of one source's rows into its rowTexts; `locations`
    // are indexed by the rows' tags, and each notes where its row's text stands.
    void make(SourceFile& source, std::span<const results::ResultRow> rows, std::span<HitLocation> locations) const;
    // A source's path as its rows' texts name it.
    std::string pathText(std::u16string_view path) const;
    // The text of one row onto the end of `out`; `path` as pathText gave it.
    void append(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                std::string_view path) const;

private:
    const RowFormat* format_ = nullptr;
    std::vector<std::string> markers_;
};

// A SARIF 2.1.0 log (sarif_format.cpp).
void asSarif(const ScanResult& result, HitsOutput& output);

}  // namespace cli
