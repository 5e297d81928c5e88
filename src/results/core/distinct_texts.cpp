/*
 * Numbers texts in order of first appearance through a hash table over one shared buffer of units.
 * numberOf probes the table and appends a text it does not find; grow rebuilds the table from the
 * stored texts, and ranks sorts the numbers by text. Slots hold only part of a hash and a number,
 * so a match is confirmed against the buffer.
 */
#include "distinct_texts.h"

#include "text_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace results {

namespace {

// Four units a step, then mixed so that both halves of the hash vary.
std::uint64_t hashOf(std::u16string_view text) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
    // Starting from the length separates texts that differ only in trailing zero units.
    std::uint64_t hash = text.size();
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        hash = (hash ^ word) * kOdd;
    }
    for (; i < text.size(); ++i) hash = (hash ^ text[i]) * kOdd;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    return hash ^ (hash >> 33);
}

constexpr std::uint64_t kNumberBits = 0xFFFFFFFFu;

std::size_t slotOf(std::uint64_t hash, std::size_t slots) {
    // Takes the top bits, so the slot count must be a power of two above one: 64 slots shift by 58
    // and give 0 to 63.
    return static_cast<std::size_t>(hash >> (64 - std::countr_zero(slots)));
}

}  // namespace

bool unitsBefore(std::u16string_view left, std::u16string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, left.data() + i, sizeof a);
        std::memcpy(&b, right.data() + i, sizeof b);
        if (a != b) break;
    }
    // Resumes at the first differing block, since comparing whole words would order by byte layout
    // instead of by first differing unit.
    for (; i < common; ++i) {
        if (left[i] != right[i]) return left[i] < right[i];
    }
    return left.size() < right.size();
}

std::uint32_t DistinctTexts::numberOf(std::u16string_view text) {
    const std::uint64_t hash = hashOf(text);
    const std::uint64_t check = hash << 32;
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slotOf(hash, slots_.size());
    // Ends because the table is at most half full, so a free slot exists.
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        if ((slots_[at] & ~kNumberBits) != check) continue;
        const auto number = static_cast<std::uint32_t>((slots_[at] & kNumberBits) - 1);
        if (text::sameUnits(this->text(number), text)) return number;
    }
    const auto number = static_cast<std::uint32_t>(spans_.size());
    spans_.push_back({units_.size(), text.size()});
    units_ += text;
    // Stored before grow, which would make this position stale. Adding one keeps number 0 distinct
    // from a free slot.
    slots_[at] = check | (number + 1u);
    // With 64 slots, the 33rd text triggers growth.
    if (spans_.size() * 2 > slots_.size()) grow();
    return number;
}

// Twice the room, every text placed again.
void DistinctTexts::grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t number = 0; number < spans_.size(); ++number) {
        const std::uint64_t hash = hashOf(text(number));
        std::size_t at = slotOf(hash, slots_.size());
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = (hash << 32) | (number + 1u);
    }
}

std::vector<std::uint32_t> DistinctTexts::ranks(bool ascending) const {
    std::vector<std::uint32_t> byText(size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) {
        return ascending ? unitsBefore(text(a), text(b)) : unitsBefore(text(b), text(a));
    });
    std::vector<std::uint32_t> rank(size());
    // Inverts the sorted list: byText {2, 0, 1} gives rank {1, 2, 0}.
    for (std::size_t r = 0; r < byText.size(); ++r) rank[byText[r]] = static_cast<std::uint32_t>(r);
    return rank;
}

}  // namespace results
