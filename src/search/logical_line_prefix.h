#pragma once
// The continued lines in front of a line, as the comment test needs them:
// their joined text shrunk to a stand-in of at most seven characters that
// gives the quote and comment tests on the line the same answers.
//
// All but the last four characters of the joined text are summed up as
// they arrive (the parity of its quotes, whether a comment token stands
// outside a literal, whether one stands behind an unclosed quote); the last
// four are kept, so a token that starts in them is still matched with the
// line that follows. A token starting earlier is seen whole: ": Rem", the
// longest, has five characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace mdl_FindeToDos {

class LogicalLinePrefix {
public:
    // Appends a continued line: trimmed, without its "_".
    void append(std::u16string_view piece);
    std::size_t size() const { return size_; }

    // Stands for the joined text in front of a line whose tested column lies
    // behind it: with the line appended, every comment token before that
    // column and every quote test on such a token answer as on the whole text.
    std::u16string standIn() const;

private:
    std::u16string first_;  // the first four characters
    std::u16string tail_;   // the last four, not yet summed up
    std::size_t size_ = 0;
    bool oddQuotes_ = false;
    bool commentOutside_ = false;      // a token with an even number of quotes before it
    bool commentBehindQuote_ = false;  // a token behind the last quote, which is unclosed so far
};

}  // namespace mdl_FindeToDos
