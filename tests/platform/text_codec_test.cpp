#include "text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteDecodesAndEncodesBack) {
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
    EXPECT_EQ(text::fromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong
    EXPECT_EQ(text::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(TrimSpaces, OnlyU0020) {
    EXPECT_EQ(text::trimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(text::trimSpaces(u"\ta\t"), u"\ta\t");
    EXPECT_EQ(text::trimSpaces(u"   "), u"");
}

}  // namespace
