// The exact bytes of every output format for a small result, and the
// escaping of the one-line formats.
#include "output_formats.h"
#include "sample_result.h"
#include "sarif_validator.h"
#include "text_codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using cli::OutputFormat;

TEST(OutputFormats, TextIsTheExportLayout) {
    EXPECT_EQ(cli::formatHits(sampleResult(), OutputFormat::Text),
              "Modul: Modul1\n    Prozedur: Deklaration (Zeile 2)\n        ToDo: \n\n"
              "Modul: Modul2\n    Prozedur: Pr\xc3\xbc" "fe (Zeile 1234)\n        ToDo: say \"hi\"\n\n");
}

TEST(OutputFormats, TsvGainsLocationAndMarkerAtTheEnd) {
    EXPECT_EQ(cli::formatHits(sampleResult(), OutputFormat::Tsv),
              "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n"
              "Modul1\tDeklaration\t\t2\tprojekt/Modul1.bas\t3\t5\tToDo:\n"
              "Modul2\tPr\xc3\xbc" "fe\tsay \"hi\"\t1234\tMappe.xlsm\t\t9\tFIXME\n");
}

// A hit in a file is placed by path, file line and column (3:5), one in a document by its module
// and the line within it (Modul2:1234), as there is no text file an editor could jump to.
TEST(OutputFormats, GrepLinesForFilesAndDocuments) {
    EXPECT_EQ(cli::formatHits(sampleResult(), OutputFormat::Grep),
              "projekt/Modul1.bas:3:5: \n"
              "Mappe.xlsm:Modul2:1234: say \"hi\"\n");
}

// Only the file hit carries line and col. For the document, module and line move into the message
// instead, so that the place is not lost.
TEST(OutputFormats, GithubNoticesForFilesAndDocuments) {
    EXPECT_EQ(cli::formatHits(sampleResult(), OutputFormat::Github),
              "::notice file=projekt/Modul1.bas,line=3,col=5,title=ToDo%3A::\n"
              "::notice file=Mappe.xlsm,title=FIXME::Modul2:1234: say \"hi\"\n");
}

struct EscapeCase {
    std::u16string path;
    std::u16string todo;
    std::string grep;
    std::string github;
};

class OneLineEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(OneLineEscaping, KeepsEachHitOnOneLine) {
    cli::ScanResult result;
    result.markers = {u"ToDo:"};
    result.sources = {{GetParam().path, false}};
    // The row's tag, here 0, is the index of its entry in `locations`. Rows and locations must
    // therefore be added in step, each row with the next free index.
    result.list.add({{u"M", u"P", GetParam().todo, u"1"}, 0});
    result.locations.push_back({0, 7, 2, 0, false});
    EXPECT_EQ(cli::formatHits(result, OutputFormat::Grep), GetParam().grep);
    EXPECT_EQ(cli::formatHits(result, OutputFormat::Github), GetParam().github);
}

// Grep lines only turn line breaks into \n and \r. The GitHub form escapes percent signs and line
// breaks everywhere, but colons and commas only in the properties, where they would act as
// separators: "C:,x%.bas" becomes "C%3A%2Cx%25.bas", while the message "100% fertig, a:b" changes
// only its percent sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneLineEscaping,
    testing::Values(
        EscapeCase{u"a.bas", u"100% fertig, a:b", "a.bas:7:2: 100% fertig, a:b\n",
                   "::notice file=a.bas,line=7,col=2,title=ToDo%3A::100%25 fertig, a:b\n"},
        EscapeCase{u"C:,x%.bas", u"x", "C:,x%.bas:7:2: x\n",
                   "::notice file=C%3A%2Cx%25.bas,line=7,col=2,title=ToDo%3A::x\n"},
        EscapeCase{u"neue\nZeile.bas", u"a\rb\nc", "neue\\nZeile.bas:7:2: a\\rb\\nc\n",
                   "::notice file=neue%0AZeile.bas,line=7,col=2,title=ToDo%3A::a%0Db%0Ac\n"},
        EscapeCase{u"ü.bas", u"::notice x", "\xc3\xbc.bas:7:2: ::notice x\n",
                   "::notice file=\xc3\xbc.bas,line=7,col=2,title=ToDo%3A::::notice x\n"}));

TEST(OutputFormats, SarifLog) {
    const std::string sarif = cli::formatHits(sampleResult(), OutputFormat::Sarif);
    // The raw string is broken off twice to splice in the version and address set at build time.
    // Everything else is literal, including indentation and key order. The document hit has no
    // physicalLocation: its place is given as a message text and a logical location.
    EXPECT_EQ(sarif, R"({
  "$schema": "https://json.schemastore.org/sarif-2.1.0.json",
  "version": "2.1.0",
  "runs": [
    {
      "tool": {
        "driver": {
          "name": "KX VBA-Zettelwart",
          "version": ")" ZW_VERSION R"(",
          "informationUri": ")" ZW_INFORMATION_URI R"(",
          "rules": [
            {
              "id": "ToDo:",
              "shortDescription": {
                "text": "ToDo-Kommentar mit dem Suchwort \"ToDo:\"."
              },
              "fullDescription": {
                "text": "Ein Kommentar im VBA-Code, der mit \"ToDo:\" eine offene Aufgabe markiert."
              },
              "defaultConfiguration": {
                "level": "note"
              }
            },
            {
              "id": "FIXME",
              "shortDescription": {
                "text": "ToDo-Kommentar mit dem Suchwort \"FIXME\"."
              },
              "fullDescription": {
                "text": "Ein Kommentar im VBA-Code, der mit \"FIXME\" eine offene Aufgabe markiert."
              },
              "defaultConfiguration": {
                "level": "note"
              }
            }
          ]
        }
      },
      "columnKind": "utf16CodeUnits",
      "results": [
        {
          "ruleId": "ToDo:",
          "ruleIndex": 0,
          "level": "note",
          "message": {
            "text": ""
          },
          "locations": [
            {
              "physicalLocation": {
                "artifactLocation": {
                  "uri": "projekt/Modul1.bas"
                },
                "region": {
                  "startLine": 3,
                  "startColumn": 5
                }
              },
              "logicalLocations": [
                {
                  "name": "Modul1",
                  "kind": "module"
                }
              ]
            }
          ]
        },
        {
          "ruleId": "FIXME",
          "ruleIndex": 1,
          "level": "note",
          "message": {
            "text": "say \"hi\""
          },
          "locations": [
            {
              "message": {
                "text": "Mappe.xlsm, Modul Modul2, Zeile 1234"
              },
              "logicalLocations": [
                {
                  "name": "Prüfe",
                  "fullyQualifiedName": "Modul2.Prüfe",
                  "kind": "function"
                }
              ]
            }
          ]
        }
      ]
    }
  ]
}
)");
    // The exact text shows only that the output is unchanged; the validator checks it against the
    // schema and its own rules as well.
    EXPECT_EQ(sarifProblems(sarif), "");
}

TEST(OutputFormats, SarifUrisAreEscapedAndAbsolutePathsAreFileUris) {
    cli::ScanResult result;
    result.markers = {u"ToDo:"};
    result.sources = {{u"mit Leer/ä#1.bas", false}, {u"/abs/x y.bas", false}};
    result.list.add({{u"A", u"P", u"a", u"1"}, 0});
    result.locations.push_back({0, 1, 1, 0, false});
    result.list.add({{u"B", u"P", u"b", u"1"}, 1});
    result.locations.push_back({1, 1, 1, 0, false});
    const std::string sarif = cli::formatHits(result, OutputFormat::Sarif);
    // The ä is escaped as its two UTF-8 bytes C3 A4, and # as %23 because it would otherwise begin
    // a fragment. The slash stays, as it separates folders.
    EXPECT_NE(sarif.find("\"uri\": \"mit%20Leer/%C3%A4%231.bas\""), std::string::npos) << sarif;
    EXPECT_NE(sarif.find("\"uri\": \"file:///abs/x%20y.bas\""), std::string::npos) << sarif;
    EXPECT_EQ(sarifProblems(sarif), "");
}

// The scanner streams its output a chunk at a time: the bytes must be
// those of the whole, at every chunk edge and in every format.
TEST(OutputFormats, StreamedInChunksAsAWhole) {
    cli::ScanResult result;
    result.markers = {u"ToDo:", u"FIXME"};
    result.sources = {{u"projekt/Modul1.bas", false}, {u"Mappe.xlsm", true}};
    for (std::uint32_t i = 0; i < 6000; ++i) {
        result.list.add({{u"Modul" + text::decimal(i % 7), u"Prüfe", u"Text " + text::decimal(i) + u" \"x\"\t",
                          text::decimal(i + 1)},
                         i});
        result.locations.push_back({i % 2, static_cast<std::int32_t>(i % 2 ? 0 : i + 3), 5, i % 2, i % 5 == 0});
    }
    for (const auto format : {OutputFormat::Text, OutputFormat::Json, OutputFormat::Tsv, OutputFormat::Grep,
                              OutputFormat::Sarif, OutputFormat::Github}) {
        std::ostringstream streamed;
        cli::writeHits(streamed, result, format);
        const std::string whole = cli::formatHits(result, format);
        // Guards the test itself: each output must exceed 1 << 17 = 131072 bytes, or streaming it
        // would say little about the edges between chunks.
        EXPECT_GT(whole.size(), std::size_t{1} << 17) << static_cast<int>(format);
        EXPECT_EQ(streamed.str(), whole) << static_cast<int>(format);
    }
}

// The results are written without a JSON tree: each text must come out as
// the tree's dump would write it.
class SarifText : public testing::TestWithParam<std::u16string> {};

// The text is used bare as the message and with M and P in front as module and procedure, so that
// the names are never empty and each of the three places can be searched for by its key.
TEST_P(SarifText, IsWrittenAsAJsonTreeDumpsIt) {
    const std::u16string& text = GetParam();
    cli::ScanResult result;
    result.markers = {u"ToDo:"};
    result.sources = {{u"a.bas", false}};
    result.list.add({{u"M" + text, u"P" + text, text, u"1"}, 0});
    result.locations.push_back({0, 1, 1, 0, false});
    const std::string sarif = cli::formatHits(result, OutputFormat::Sarif);
    // The tree's dump throws on invalid UTF-8, so this relies on toUtf8 turning even lone
    // surrogates into valid bytes.
    const auto dumped = [](std::u16string_view value) { return nlohmann::ordered_json(text::toUtf8(value)).dump(); };
    for (const std::string& expected : {"\"text\": " + dumped(text), "\"name\": " + dumped(u"P" + text),
                                       "\"fullyQualifiedName\": " + dumped(u"M" + text + u".P" + text)}) {
        EXPECT_NE(sarif.find(expected), std::string::npos) << expected;
    }
}

// All 32 characters below the space, including zero. They are added one at a time because a string
// made from a literal would end at the zero.
std::u16string controlCharacters() {
    std::u16string all;
    for (char16_t c = 0; c < 0x20; ++c) all += c;
    return all;
}

// In the last case no high surrogate is directly followed by a low one (D800, x, DC00, DC00,
// D800), so each of them is a lone one. The case before holds a proper pair, which must stay one
// character.
INSTANTIATE_TEST_SUITE_P(Cases, SarifText,
                         testing::Values(u"", u"plain", controlCharacters(), u"say \"hi\" a\\b /<>&",
                                         u"\x7f\x80\u00e4\u20ac\u2028\uFEFF\uFFFF", u"a\U0001F600z",
                                         std::u16string(u"\xD800x\xDC00") + u"\xDC00\xD800"));

}  // namespace

namespace {

// The result with the texts of its rows made ahead, as the searching
// threads make them: in the order the rows were found.
cli::ScanResult withRowsMadeAhead(cli::ScanResult result, OutputFormat format) {
    // The maker is built for one format, so the rows made ahead fit only a later write in that
    // same format.
    const cli::RowMaker maker(format, result.markers);
    std::vector<results::ResultRow> found;
    for (const auto& row : result.list.rows()) found.push_back(row);
    // The list gives its rows in the order it is sorted by. Sorting the copies by tag, which
    // counts up as hits are found, brings back the order of finding.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
    std::vector<std::vector<results::ResultRow>> rowsOf(result.sources.size());
    // Each row is put with the source its location names, and being added in tag order the rows of
    // one source keep that order. A source number outside the list throws here instead of writing
    // past the vector.
    for (const auto& row : found) rowsOf.at(result.locationOf(row).source).push_back(row);
    for (std::size_t source = 0; source < result.sources.size(); ++source) {
        // Works on the `result` that was passed by value, so the caller's own copy stays without
        // made rows and can serve as the comparison.
        maker.make(result.sources[source], rowsOf[source], result.locations);
    }
    return result;
}

}  // namespace

TEST(OutputFormats, RowsMadeAheadAreWrittenAsRowsMadeWhenWritten) {
    cli::ScanResult result = sampleResult();
    // Tag 2 follows the sample's tags 0 and 1 and points at the location added next. The text
    // gathers a tab, a backslash, quotes, a lone surrogate and a line break, which the formats
    // treat differently.
    result.list.add({{u"Modul1", u"Zweite", u"tab\tund\\ \"q\" \xD800 neu\nZeile", u"7"}, 2});
    result.locations.push_back({0, 8, 1, 1, false});
    for (const auto format : {OutputFormat::Text, OutputFormat::Json, OutputFormat::Tsv, OutputFormat::Grep,
                              OutputFormat::Github, OutputFormat::Sarif}) {
        for (const bool descending : {false, true}) {
            cli::ScanResult sorted = result;
            // The order is set before the rows are made ahead, so the order of making differs from
            // that of writing. When descending, the made texts have to be picked by row and not
            // just copied from front to back.
            sorted.list.setOrder(results::SpalteZeile, !descending);
            const cli::ScanResult made = withRowsMadeAhead(sorted, format);
            // Shows that rows really were made ahead; otherwise both sides below would be written
            // the same way and the comparison would mean nothing. SARIF is left out of this check,
            // but its output must still agree.
            if (format != OutputFormat::Sarif) {
                EXPECT_NE(made.locations.front().madeSize, 0u) << static_cast<int>(format);
            }
            EXPECT_EQ(cli::formatHits(made, format), cli::formatHits(sorted, format)) << static_cast<int>(format);
        }
    }
}

TEST(OutputFormats, RowsMadeAheadOfMoreThanAChunkAreStreamedAsWritten) {
    cli::ScanResult result = sampleResult();
    // Starts at 2 because the sample already holds the rows with tags 0 and 1; each index must
    // match the position of the location added with it.
    for (std::uint32_t i = 2; i < 3000; ++i) {
        result.list.add({{u"Modul1", u"P", u"eine Aufgabe, die etwas l\u00e4nger ist", text::decimal(i)}, i});
        result.locations.push_back({0, static_cast<std::int32_t>(i) + 1, 3, 0, false});
    }
    for (const auto format : {OutputFormat::Text, OutputFormat::Json, OutputFormat::Tsv}) {
        std::ostringstream streamed;
        cli::writeHits(streamed, withRowsMadeAhead(result, format), format);
        // `result` itself has no rows made ahead, so this compares the streamed, ready-made texts
        // with ones written on the spot.
        EXPECT_EQ(streamed.str(), cli::formatHits(result, format)) << static_cast<int>(format);
    }
}

// Many rows are gathered in chunks on several threads: in every order,
// each row must stand where the list puts it, once, as it stands alone.
TEST(OutputFormats, ManyRowsInAnyOrderAreWrittenRowByRow) {
    cli::ScanResult result = sampleResult();
    for (std::uint32_t i = 2; i < 20000; ++i) {
        // The small remainders make many rows equal in the sorted column: 20000 rows share 13 or
        // so module names. Which of them comes first is taken from the list itself, so the writer
        // has to follow the list even among equals.
        result.list.add({{u"Modul" + text::decimal(i % 13), u"P" + text::decimal(i % 7), u"Aufgabe " + text::decimal(i % 101),
                          text::decimal(i % 997 + 1)},
                         i});
        result.locations.push_back({i % 2, static_cast<std::int32_t>(i % 2 ? 0 : i + 3), 3, i % 2, false});
    }
    for (const auto column : {results::SpalteModul, results::SpalteToDo, results::SpalteZeile}) {
        for (const bool ascending : {true, false}) {
            cli::ScanResult sorted = result;
            sorted.list.setOrder(column, ascending);
            for (const auto format : {OutputFormat::Json, OutputFormat::Tsv, OutputFormat::Grep}) {
                std::string expected = format == OutputFormat::Json ? "[\n" : "";
                if (format == OutputFormat::Tsv) expected = "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";
                // A result with one row at a time, whose output is the measure for that row. It
                // keeps all the locations, since the row's tag still points at its old index
                // there.
                cli::ScanResult alone;
                alone.markers = sorted.markers;
                alone.sources = sorted.sources;
                alone.locations = sorted.locations;
                bool first = true;
                for (const auto& row : sorted.list.rows()) {
                    alone.list.clear();
                    alone.list.add(row);
                    std::string text = cli::formatHits(alone, format);
                    // A single row comes as "[", a line break, the object, and then a line break,
                    // "]" and a line break. Cutting 2 characters in front and 3 behind, 5 in all,
                    // leaves the bare object, which is joined to the one before by a comma and a
                    // line break.
                    if (format == OutputFormat::Json) text = (first ? "" : ",\n") + text.substr(2, text.size() - 5);
                    // Each single output repeats the header line; it is cut off here because
                    // `expected` already starts with it.
                    if (format == OutputFormat::Tsv) text = text.substr(text.find('\n') + 1);
                    expected += text;
                    first = false;
                }
                if (format == OutputFormat::Json) expected += "\n]\n";
                const cli::ScanResult made = withRowsMadeAhead(sorted, format);
                std::ostringstream streamed;
                cli::writeHits(streamed, made, format);
                // Streaming with rows made ahead and, below, formatting without them must both
                // give the text put together row by row, so neither way can hide a mistake of the
                // other.
                EXPECT_EQ(streamed.str(), expected) << static_cast<int>(format) << ' ' << column << ' ' << ascending;
                EXPECT_EQ(cli::formatHits(sorted, format), expected) << static_cast<int>(format);
            }
        }
    }
}
