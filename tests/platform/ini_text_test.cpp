/*
 * Tests the INI encoding and the document class with random input rich in characters that matter
 * to the format. Values and keys must survive encoding and decoding, and a document must return
 * its bytes exactly until it is changed. The generators have fixed seeds, so a failure comes back
 * with the same input on the next run.
 */
#include "ini_document.h"
#include "ini_text.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Texts and files made of the characters that mean something to the format.
constexpr std::u16string_view kAlphabet = u" \t\"\\@,;=[]%/\r\nxÄ€aH0\x01";
// Bytes are drawn one at a time, so sequences that are not valid UTF-8 occur too.
constexpr std::string_view kBytes = " \t\"\\@,;=[]%/\r\nxa0\x01\xC3\xA4\xFF";

// The length runs from 0 to maxLength inclusive, so empty texts are covered.
std::u16string randomText(std::mt19937& random, std::size_t maxLength) {
    std::u16string out(random() % (maxLength + 1), u' ');
    for (char16_t& c : out) c = kAlphabet[random() % kAlphabet.size()];
    return out;
}

std::string randomBytes(std::mt19937& random, std::size_t maxLength) {
    std::string out(random() % (maxLength + 1), ' ');
    for (char& c : out) c = kBytes[random() % kBytes.size()];
    return out;
}

TEST(IniText, EveryTextRoundTripsAndPlainTextStaysRaw) {
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string value = randomText(random, 12);
        const std::string encoded = platform::ini::encodeValue(value);
        ASSERT_EQ(platform::ini::decodeValue(encoded), value) << text::toUtf8(value);
        // An entry takes one line of the file, so a raw line break in an encoded value would split
        // it.
        ASSERT_EQ(encoded.find_first_of("\r\n"), std::string::npos) << text::toUtf8(value);
        const std::u16string key = randomText(random, 8);
        ASSERT_EQ(platform::ini::decodeKey(platform::ini::encodeKey(key)), key) << text::toUtf8(key);
    }
    // Blanks at the ends, commas, semicolons and inner quotes alone do not cause any escaping.
    EXPECT_EQ(platform::ini::encodeValue(u" FIX, ME; \"x\" "), " FIX, ME; \"x\" ");
}

TEST(IniDocument, AnyFileComesBackAsItWasAndKeepsItsLinesThroughChanges) {
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        const std::string bytes = randomBytes(random, 80);
        platform::ini::Document document(bytes);
        ASSERT_EQ(document.bytes(), bytes);
        // The random middle part puts special characters into the path as well, and a slash in it
        // adds a level.
        const std::u16string path = u"HKEY_CURRENT_USER/" + randomText(random, 6) + u"/K";
        const std::u16string value = randomText(random, 6);
        document.setValue(path, value);
        ASSERT_EQ(document.value(path), value);
        // Every line of the old file is still there, in order.
        const std::string after = document.bytes();
        // Each search starts where the previous line was found, so a line that moved ahead of its
        // predecessor is noticed.
        std::size_t at = 0;
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find('\n', start);
            end = end == std::string::npos ? bytes.size() : end;
            const std::string line = bytes.substr(start, end - start);
            // A line with "=" may be an entry that setValue rewrites, so it is exempt; an empty
            // line would be found anywhere.
            if (!line.empty() && line.find('=') == std::string::npos) {
                at = after.find(line, at);
                ASSERT_NE(at, std::string::npos) << line;
            }
            start = end + 1;
        }
    }
}

}  // namespace
