/*
 * Tests the conversions between UTF-16 text and Windows-1252 or UTF-8 bytes, with and without
 * escapes, and what becomes of input that has no counterpart: '?' in Windows-1252, U+FFFD in
 * UTF-8. Beside a few fixed samples, the tests slide one unusual unit or byte sequence through all
 * positions of a short plain text, so that it meets the edges of the runs the converters work in.
 * Expected results are mostly joined from pieces by hand, so they do not depend on the code under
 * test.
 */
#include "text_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

TEST(Windows1252, EveryByteDecodesAndEncodesBack) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. One unit per byte, and the same byte back, means no two bytes share a character.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string decoded = text::fromWindows1252(byte);
        ASSERT_EQ(decoded.size(), 1u) << b;
        EXPECT_EQ(text::toWindows1252(decoded), byte) << b;
    }
}

TEST(Windows1252, KnownMappings) {
    EXPECT_EQ(text::windows1252ToUnicode(0xE4), u'ä');
    EXPECT_EQ(text::windows1252ToUnicode(0x80), u'€');
    EXPECT_EQ(text::windows1252ToUnicode(0x9F), u'Ÿ');
    EXPECT_EQ(text::windows1252ToUnicode(0x81), u'\u0081');  // undefined: same value
    // The literal is split behind \xFC because a hex escape takes in all hex digits that follow,
    // and the 'f' of "fung" is one.
    EXPECT_EQ(text::toWindows1252(u"Prüfung ergänzen"), "Pr\xFC" "fung erg\xE4nzen");
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(text::toWindows1252(u"a\u0394b"), "a?b");        // Greek capital delta
    EXPECT_EQ(text::toWindows1252(u"x\U0001F600y"), "x?y");     // one ? for a surrogate pair
}

TEST(Utf8, RoundTripAndMalformedInput) {
    const std::u16string sample = u"Grüße \u20AC \U0001F600";
    EXPECT_EQ(text::fromUtf8(text::toUtf8(sample)), sample);
    EXPECT_EQ(text::fromUtf8("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(text::fromUtf8("\xC3"), u"\uFFFD");              // truncated sequence
    // Each bad byte gets a replacement of its own: C0 cannot start a valid sequence, and AF is
    // then a continuation byte without a start.
    EXPECT_EQ(text::fromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong
    EXPECT_EQ(text::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

// Long texts are converted in runs of units: a high byte, a pair or a
// lone surrogate at every place around the runs' edges.
TEST(Windows1252, EveryPlaceInARun) {
    // 0x80 and 0x9F decode to other code points (U+20AC and U+0178), while 0xE4 and 0xFF keep
    // their value, so both kinds are moved through the text.
    for (const unsigned char high : std::initializer_list<unsigned char>{0x80, 0x9F, 0xE4, 0xFF}) {
        for (std::size_t at = 0; at < 40; ++at) {
            std::string bytes(40, 'a');
            bytes[at] = static_cast<char>(high);
            std::u16string expected(40, u'a');
            expected[at] = text::windows1252ToUnicode(high);
            ASSERT_EQ(text::fromWindows1252(bytes), expected) << at;
            ASSERT_EQ(text::toWindows1252(expected), bytes) << at;
        }
    }
    for (std::size_t at = 0; at + 2 <= 40; ++at) {
        std::u16string pair(40, u'a');
        pair.replace(at, 2, u"\U0001F600");  // one ? for the pair
        // The pair takes two of the 40 units but gives one byte, so 39 bytes come out: at + 1 +
        // (38 - at). At 38 nothing follows it.
        EXPECT_EQ(text::toWindows1252(pair), std::string(at, 'a') + "?" + std::string(38 - at, 'a')) << at;
    }
}

TEST(Utf8, EveryPlaceInARun) {
    for (std::size_t at = 0; at < 40; ++at) {
        std::u16string pair(40, u'a');
        pair.replace(at, 2, u"\U0001F600");
        EXPECT_EQ(text::fromUtf8(text::toUtf8(pair)), pair) << at;
        std::u16string lone(40, u'a');
        // A low surrogate between plain letters, or at either end, has no partner and must come
        // out exactly as U+FFFD would.
        lone[at] = u'\xDC00';
        std::u16string replaced(40, u'a');
        replaced[at] = u'\uFFFD';
        EXPECT_EQ(text::toUtf8(lone), text::toUtf8(replaced)) << at;
    }
    std::u16string high(40, u'a');
    high.back() = u'\xD800';  // a pair cut off at the end
    EXPECT_EQ(text::toUtf8(high), std::string(39, 'a') + "\xEF\xBF\xBD");
}

// Plain ASCII is narrowed a block at a time: each kind of other unit at
// every place of texts around the blocks' widths, with and without
// escapes, behind text already written, and split into two pieces.
TEST(Utf8, EveryKindOfUnitAtEveryPlaceAroundTheBlocks) {
    struct Other {
        std::u16string units;
        std::string plain;
        std::string escaped;
    };
    const std::vector<Other> others{
        {u"\u00fc", "\xC3\xBC", "\xC3\xBC"},
        {u"\u20AC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {std::u16string(1, u'\xD800'), "\xEF\xBF\xBD", "\\ud800"},
        {std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD", "\\udc00"},
        {u"\t", "\t", "\\t"},
        {u"%", "%", "%25"},
        {u"\x01", "\x01", "\x01"},  // a control character without an escape
        {u"\x7F", "\x7F", "\x7F"},
        {u"\x80", "\xC2\x80", "\xC2\x80"},
    };
    const text::Utf8Escapes escapes({{'\t', "\\t"}, {'%', "%25"}}, true);
    for (const Other& other : others) {
        for (std::size_t size = other.units.size(); size <= 40; ++size) {
            for (std::size_t at = 0; at + other.units.size() <= size; ++at) {
                // With size 5 and a one-unit piece at 2, two letters remain behind: "aa", the
                // piece, "bb". Different letters before and behind reveal units that were swapped
                // or copied from the wrong side.
                const std::size_t behind = size - at - other.units.size();
                const std::u16string units = std::u16string(at, u'a') + other.units + std::u16string(behind, u'b');
                const std::string before = std::string(at, 'a');
                const std::string after = std::string(behind, 'b');
                ASSERT_EQ(text::toUtf8(units), before + other.plain + after) << size << ' ' << at;
                // A replaced surrogate cannot be turned back into the original unit, so those
                // cases are left out of the way back.
                if (other.plain != "\xEF\xBF\xBD") {
                    ASSERT_EQ(text::fromUtf8(before + other.plain + after), units) << size << ' ' << at;
                }
                // Text already in the output must survive, since the function appends.
                std::string out = "x";
                text::appendUtf8Escaped(out, units, escapes);
                ASSERT_EQ(out, "x" + before + other.escaped + after) << size << ' ' << at;
                if (other.units.size() > 1) continue;  // a pair split in two is two lone surrogates
                for (std::size_t split = 0; split <= size; ++split) {
                    const std::u16string_view whole = units;
                    const std::array<std::u16string_view, 2> pieces{whole.substr(0, split), whole.substr(split)};
                    out = "x";
                    text::appendUtf8(out, pieces);
                    ASSERT_EQ(out, "x" + before + other.plain + after) << size << ' ' << at << ' ' << split;
                    // The same behind bytes already encoded, which go out as they are.
                    const std::array<text::Utf8Piece, 2> encodedFirst{text::Utf8Piece{"\xC3\xA4:", pieces[0]},
                                                                      text::Utf8Piece{"|", pieces[1]}};
                    out = "x";
                    text::appendUtf8(out, encodedFirst);
                    const std::string whole8 = before + other.plain + after;
                    // Turns a split counted in units into one counted in bytes. Up to the piece
                    // both agree; behind it the piece's unit is exchanged for its bytes. For € at
                    // 2 and a split at 4 that is 4 - 1 + 3 = 6: two letters, three bytes, one
                    // letter.
                    const std::size_t cut = split <= at ? split : split - other.units.size() + other.plain.size();
                    ASSERT_EQ(out, "x\xC3\xA4:" + whole8.substr(0, cut) + "|" + whole8.substr(cut))
                        << size << ' ' << at << ' ' << split;
                    out = "x";
                    text::appendUtf8Escaped(out, encodedFirst, escapes);
                    const std::string escaped8 = before + other.escaped + after;
                    const std::size_t escapedCut = split <= at ? split : split - 1 + other.escaped.size();
                    ASSERT_EQ(out, "x\xC3\xA4:" + escaped8.substr(0, escapedCut) + "|" + escaped8.substr(escapedCut))
                        << size << ' ' << at << ' ' << split;
                }
            }
        }
    }
}

// ASCII is widened sixteen bytes at a look: a malformed or cut-off
// sequence at every place around those looks.
TEST(Utf8, MalformedBytesAtEveryPlace) {
    // Forty bytes hold two looks of sixteen and a rest of eight. At its last place a sequence is
    // cut off by the end of the text, before that by a 'b'. E2 82 lacks its third byte and still
    // gives two replacements, one per byte.
    for (const std::string bad : {"\xFF", "\xC3", "\xE2\x82", "\xC0\xAF"}) {
        for (std::size_t at = 0; at + bad.size() <= 40; ++at) {
            const std::string bytes = std::string(at, 'a') + bad + std::string(40 - at - bad.size(), 'b');
            const std::u16string expected =
                std::u16string(at, u'a') + std::u16string(bad.size(), u'\uFFFD') + std::u16string(40 - at - bad.size(), u'b');
            ASSERT_EQ(text::fromUtf8(bytes), expected) << bad.size() << ' ' << at;
        }
    }
}

TEST(Utf8, AppendsLongTextsWhole) {
    std::u16string mixed;
    // Each step adds three units, 1500 in all, but seven bytes at every seventh step and four at
    // the others: 72 * 7 + 428 * 4 = 2216 bytes. The size of the output therefore cannot be taken
    // from the number of units.
    for (int i = 0; i < 500; ++i) mixed += (i % 7 == 0) ? u"\u20AC\U0001F600" : u"ab\u00fc";
    std::string out = "vorher ";
    text::appendUtf8(out, mixed);
    EXPECT_EQ(out.substr(0, 7), "vorher ");
    EXPECT_EQ(text::fromUtf8(out.substr(7)), mixed);
}

TEST(TrimSpaces, OnlyU0020) {
    // Blanks within the text stay, and the tabs of the next case show that other white space at
    // the ends does too.
    EXPECT_EQ(text::trimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(text::trimSpaces(u"\ta\t"), u"\ta\t");
    EXPECT_EQ(text::trimSpaces(u"   "), u"");
}

}  // namespace
