#pragma once
// Numbers for the distinct texts of a result list's column. Lists repeat
// few texts many times (component and procedure names, a handful of ToDo
// texts), so work done once per distinct text instead of once per row is
// cheap, and a copy of each distinct text is small enough to stay in the
// cache.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace results {

class DistinctTexts {
public:
    // The text's number: how many distinct texts were numbered before it
    // first came. A text met for the first time is copied.
    std::uint32_t numberOf(std::u16string_view text);
    // The copy; valid until the next new text.
    std::u16string_view text(std::uint32_t number) const {
        const Span span = spans_[number];
        return {units_.data() + span.at, span.size};
    }
    std::size_t size() const { return spans_.size(); }

    // Each number's place among the texts in the order of std::u16string
    // (by unit), or in the opposite order.
    std::vector<std::uint32_t> ranks(bool ascending) const;

private:
    struct Span {
        std::size_t at;
        std::size_t size;
    };
    void grow();

    // Open addressing: the hash's lower half above the number plus one; 0 is free.
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(64);
    std::vector<Span> spans_;
    std::u16string units_;  // the texts one after the other
};

// std::u16string's order (by code unit), the equal start skipped four
// units at a time.
bool unitsBefore(std::u16string_view left, std::u16string_view right);

}  // namespace results
