/*
 * Pins down the JSON output byte by byte, first for single strings and then for whole results. The
 * string cases call the escaping function directly, while the row tests go through formatHits with
 * the hand-built sample or an empty result. Since whole texts are compared, a change to
 * indentation, key order or the final line break fails here as well.
 */
#include "json_text.h"
#include "output_formats.h"
#include "sample_result.h"

#include <gtest/gtest.h>

namespace {

struct JsonStringCase {
    std::u16string text;
    std::string json;
};

class JsonString : public testing::TestWithParam<JsonStringCase> {};

TEST_P(JsonString, IsEscapedExactly) {
    std::string out;
    cli::appendJsonString(out, GetParam().text);
    EXPECT_EQ(out, GetParam().json);
}

// Only quotes, backslashes, control characters below 0x20 and lone surrogates are escaped; 0x7f,
// U+2028 and the slash pass through as they are. The literals are split after \xbc because a hex
// escape takes in every hex digit that follows, and the f and e of "fen" would be two of them. The
// zero character is added by count, since a literal turned into a string would end at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    testing::Values(JsonStringCase{u"", "\"\""}, JsonStringCase{u"ToDo: prüfen", "\"ToDo: pr\xc3\xbc" "fen\""},
                    JsonStringCase{u"a\"b\\c", "\"a\\\"b\\\\c\""},
                    JsonStringCase{u"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
                    JsonStringCase{std::u16string(1, u'\0') + u"\x01\x0b\x1f", "\"\\u0000\\u0001\\u000b\\u001f\""},
                    JsonStringCase{u"\x7f\x80\u2028\uFEFF\uFFFF", "\"\x7f\xc2\x80\xe2\x80\xa8\xef\xbb\xbf\xef\xbf\xbf\""},
                    JsonStringCase{u"/<>", "\"/<>\""},
                    // A pair is one character in UTF-8; a lone surrogate keeps its code unit.
                    JsonStringCase{u"a\U0001F600z", "\"a\xf0\x9f\x98\x80z\""},
                    JsonStringCase{u"\xD800x", "\"\\ud800x\""},
                    JsonStringCase{u"\xDC00\xD800", "\"\\udc00\\ud800\""},
                    JsonStringCase{u"\xD800\U00010000", "\"\\ud800\xf0\x90\x80\x80\""}));

TEST(JsonRows, IndentedArrayOfObjectsWithTheLineAsNumber) {
    EXPECT_EQ(cli::formatHits(sampleResult(), cli::OutputFormat::Json),
              "[\n"
              "    {\n"
              "        \"modul\": \"Modul1\",\n"
              "        \"prozedur\": \"Deklaration\",\n"
              "        \"todo\": \"\",\n"
              "        \"zeile\": 2,\n"
              "        \"datei\": \"projekt/Modul1.bas\",\n"
              "        \"dateizeile\": 3,\n"
              "        \"spalte\": 5,\n"
              "        \"marker\": \"ToDo:\"\n"
              "    },\n"
              "    {\n"
              "        \"modul\": \"Modul2\",\n"
              "        \"prozedur\": \"Pr\xc3\xbc" "fe\",\n"
              "        \"todo\": \"say \\\"hi\\\"\",\n"
              "        \"zeile\": 1234,\n"
              "        \"datei\": \"Mappe.xlsm\",\n"
              "        \"dateizeile\": null,\n"
              "        \"spalte\": 9,\n"
              "        \"marker\": \"FIXME\"\n"
              "    }\n"
              "]\n");
}

// The brackets stay on lines of their own even without rows, so the empty result is "[", a line
// break, "]" and a line break.
TEST(JsonRows, NoRowsIsAnEmptyArray) {
    EXPECT_EQ(cli::formatHits(cli::ScanResult{}, cli::OutputFormat::Json), "[\n]\n");
}

}  // namespace
