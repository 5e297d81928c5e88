/*
 * Shrinks continued lines as they arrive: append moves characters out of a short tail into flags,
 * and standIn turns flags and tail back into text.
 */
#include "logical_line_prefix.h"

namespace mdl_FindeToDos {

namespace {
constexpr std::size_t kKept = 4;
constexpr std::u16string_view kRemLine = u"Rem ";
constexpr std::u16string_view kRemAfterColon = u": Rem";
}  // namespace

void LogicalLinePrefix::append(std::u16string_view piece) {
    size_ += piece.size();
    if (first_.size() < kKept) first_ += piece.substr(0, kKept - first_.size());
    std::u16string joined = tail_;
    joined += piece;
    // A character leaves only with four behind it, so a token split between pieces is seen whole:
    // tail ": Re" plus "m x" lets three go, and the colon still sees ": Rem".
    const std::size_t leaving = joined.size() > kKept ? joined.size() - kKept : 0;
    for (std::size_t i = 0; i < leaving && !commentOutside_; ++i) {
        const char16_t c = joined[i];
        if (c == u'"') {
            oddQuotes_ = !oddQuotes_;
            commentBehindQuote_ = false;
        } else if (c == u'\'' || std::u16string_view(joined).substr(i, kRemAfterColon.size()) == kRemAfterColon) {
            (oddQuotes_ ? commentBehindQuote_ : commentOutside_) = true;
        }
    }
    tail_ = joined.substr(leaving);
}

std::u16string LogicalLinePrefix::standIn() const {
    if (size_ <= kKept) return tail_;  // the whole text
    if (first_ == kRemLine) return std::u16string(kRemLine);
    // "x" keeps the stand-in from starting with "Rem " through its tail.
    if (commentOutside_) return u"x'";
    // For s = "it's me the flags give x"' and the tail adds s me; whether the literal closes is
    // left to the line that follows.
    std::u16string text = u"x";
    if (oddQuotes_) text += u'"';
    if (commentBehindQuote_) text += u'\'';
    return text + tail_;
}

}  // namespace mdl_FindeToDos
