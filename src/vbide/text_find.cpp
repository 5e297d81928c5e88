/*
 * Finds a word in a module's lines, whether the text is held as Windows-1252 bytes or as UTF-16
 * units. A Needle works out which bytes can stand at each position of the word and rates them by
 * frequency; the byte search scans for the rarest position, often paired with the next rarest, and
 * checks each candidate in full, while the UTF-16 search tries one start after another. findText
 * turns a line and column range into offsets, then the local findIn maps hits back to lines and
 * drops those that leave their line or fail the whole-word test. needleFor spares repeated
 * searches the preparation.
 */
#include "text_find.h"

#include "char_class.h"
#include "line_lookup.h"
#include "narrow_text.h"
#include "text_units.h"
#include "text_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace vbide {

namespace {

// How often a byte stands in VBA code, per thousand bytes, roughly (code
// and German or English comments: keywords, identifiers in mixed case,
// literals): the search looks for the word's rarest bytes. A colon
// separates statements and ends labels, but is still among the rare ones.
int frequency(unsigned char b) {
    static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
    static constexpr int kLowerCounts[26] = {30, 8, 14, 15, 45, 8, 10, 15, 30, 1, 4, 25, 10,
                                             35, 28, 8, 1, 30, 28, 35, 14, 4, 5, 2, 5, 2};
    static constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int kUpperCounts[26] = {6, 4, 6, 6, 6, 5, 3, 2, 5, 1, 2, 5, 5,
                                             4, 3, 5, 1, 5, 8, 6, 2, 3, 3, 1, 1, 1};
    static constexpr std::string_view kOthers = " \t.,()\"=_'&:-+0123456789";
    static constexpr int kOtherCounts[] = {150, 5, 10, 8, 8, 8, 10, 8, 6, 3, 4, 3, 2, 2, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3};
    // The counts pair with kOthers by position, so a character added there needs its count at the
    // same place.
    static_assert(std::size(kOtherCounts) == kOthers.size());
    if (const std::size_t at = kLower.find(static_cast<char>(b)); at != std::string_view::npos) return kLowerCounts[at];
    if (const std::size_t at = kUpper.find(static_cast<char>(b)); at != std::string_view::npos) return kUpperCounts[at];
    if (const std::size_t at = kOthers.find(static_cast<char>(b)); at != std::string_view::npos) return kOtherCounts[at];
    // Bytes in no table rank with the rarest, which makes them preferred keys.
    return 1;
}

// The first offset at or after `from` holding one of `bytes` (1 to a few),
// or text.size().
std::size_t findAnyByte(std::string_view text, std::size_t from, std::string_view bytes) {
    const char* data = text.data();
    const std::size_t size = text.size();
    if (from >= size) return size;
    if (bytes.size() == 1) {
        const void* hit = std::memchr(data + from, bytes[0], size - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
    }
    std::size_t best = size;
    // Each further byte is looked for only before the best hit so far, so a later hit can only be
    // nearer.
    for (const char b : bytes) {
        const void* hit = std::memchr(data + from, b, best - from);
        if (hit) best = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    }
    return best;
}

// A single key byte at most this frequent is looked for with memchr, which
// skips text faster than the pair look below as long as it stops seldom.
constexpr int kRareByte = 3;

// The first start at or after `from` and at most `lastStart` where a byte of
// `first` stands `firstAt` bytes on and one of `second` `secondAt` bytes on
// (each set one to four bytes), or npos. 32 starts a step where the
// processor has AVX2.
bool inSet(char c, std::string_view set) {
    for (const char b : set) {
        if (b == c) return true;
    }
    return false;
}

// Both offsets must lie inside the word and `lastStart` must leave room for all of it; that keeps
// the two reads inside the text.
std::size_t pairScalar(std::string_view text, std::size_t from, std::size_t lastStart, std::size_t firstAt,
                       std::string_view first, std::size_t secondAt, std::string_view second) {
    for (std::size_t at = from; at <= lastStart; ++at) {
        if (inSet(text[at + firstAt], first) && inSet(text[at + secondAt], second)) return at;
    }
    return std::string_view::npos;
}

#if defined(__SSE2__)
// Where the 32 bytes from `at` are one of the set's `N` bytes.
template <int N>
__attribute__((target("avx2"), always_inline)) inline __m256i inSetAt(const char* at, const __m256i* set) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i found = _mm256_cmpeq_epi8(bytes, set[0]);
    for (int i = 1; i < N; ++i) found = _mm256_or_si256(found, _mm256_cmpeq_epi8(bytes, set[i]));
    return found;
}

// Tests 32 starts at once by loading the text at both offsets and combining the two results.
// Starts too near the end of the text for full loads go to pairScalar.
template <int N1, int N2>
__attribute__((target("avx2"))) std::size_t pairAvx2(std::string_view text, std::size_t from, std::size_t lastStart,
                                                     std::size_t firstAt, std::string_view first, std::size_t secondAt,
                                                     std::string_view second) {
    const char* d = text.data();
    // The farther load ends this many bytes after `at`; with less text left it would read past the
    // end.
    const std::size_t reach = std::max(firstAt, secondAt) + 32;
    std::size_t at = from;
    // The comparison with `lastStart` comes first, since the subtraction would wrap for an `at`
    // beyond the text.
    if (at > lastStart || text.size() - at < reach) return pairScalar(text, at, lastStart, firstAt, first, secondAt, second);
    __m256i firstSet[N1];
    __m256i secondSet[N2];
    // A set smaller than its width repeats its last byte: three bytes fill four slots as 0, 1, 2,
    // 2, which adds no false hits.
    for (std::size_t i = 0; i < N1; ++i) firstSet[i] = _mm256_set1_epi8(first[std::min(i, first.size() - 1)]);
    for (std::size_t i = 0; i < N2; ++i) secondSet[i] = _mm256_set1_epi8(second[std::min(i, second.size() - 1)]);
    for (; at <= lastStart && text.size() - at >= reach; at += 32) {
        const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_and_si256(inSetAt<N1>(d + at + firstAt, firstSet), inSetAt<N2>(d + at + secondAt, secondSet))));
        if (bits != 0) {
            // Bit i stands for start `at` + i, so the lowest set bit is the earliest start: bits
            // 0b1000 give `at` + 3.
            const std::size_t found = at + static_cast<std::size_t>(std::countr_zero(bits));
            // Later starts lie even further beyond `lastStart`, so the search can end here.
            return found <= lastStart ? found : std::string_view::npos;
        }
    }
    return pairScalar(text, at, lastStart, firstAt, first, secondAt, second);
}

// Sets of one, two, or three to four bytes.
constexpr int setWidth(std::size_t size) { return size == 1 ? 1 : size == 2 ? 2 : 4; }

// The set sizes are known only at run time, the widths while compiling: nextPair picks the first
// width, this the second.
template <int N1>
std::size_t pairAvx2For(std::string_view text, std::size_t from, std::size_t lastStart, std::size_t firstAt,
                        std::string_view first, std::size_t secondAt, std::string_view second) {
    switch (setWidth(second.size())) {
    case 1: return pairAvx2<N1, 1>(text, from, lastStart, firstAt, first, secondAt, second);
    case 2: return pairAvx2<N1, 2>(text, from, lastStart, firstAt, first, secondAt, second);
    default: return pairAvx2<N1, 4>(text, from, lastStart, firstAt, first, secondAt, second);
    }
}
#endif

std::size_t nextPair(std::string_view text, std::size_t from, std::size_t lastStart, std::size_t firstAt,
                     std::string_view first, std::size_t secondAt, std::string_view second) {
#if defined(__SSE2__)
    // The processor is asked once; later calls reuse the answer.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        switch (setWidth(first.size())) {
        case 1: return pairAvx2For<1>(text, from, lastStart, firstAt, first, secondAt, second);
        case 2: return pairAvx2For<2>(text, from, lastStart, firstAt, first, secondAt, second);
        default: return pairAvx2For<4>(text, from, lastStart, firstAt, first, secondAt, second);
        }
    }
#endif
    return pairScalar(text, from, lastStart, firstAt, first, secondAt, second);
}

}  // namespace

// Ranks the word's positions by how often their possible bytes occur. For "Sub" with case ignored
// the costs are 36, 16 and 12, so `b` becomes the key and `u` the second key.
Needle::Needle(std::u16string_view target, bool matchCase)
    : target_(target), units_(matchCase ? std::u16string(target) : foldText(target)), matchCase_(matchCase) {
    // An empty word keeps the default keys; both findIn overloads turn it away by its size.
    if (target_.empty()) return;
    wordCharFirst_ = isWordCharAt(target_, 0);
    wordCharLast_ = isWordCharAt(target_, target_.size() - 1);
    holdsLineBreak_ = target_.find_first_of(u"\r\n") != std::u16string::npos;
    std::vector<std::string> candidates(target_.size());
    if (matchCase_) {
        const auto encoded = narrow::encode(target_);
        // A word that Windows-1252 cannot hold is never in narrow text. The UTF-16 search uses
        // none of the fields left unset here.
        if (!encoded) {
            narrowPossible_ = false;
            return;
        }
        bytes_ = *encoded;
        for (std::size_t i = 0; i < bytes_.size(); ++i) candidates[i] = bytes_.substr(i, 1);
    } else {
        // Collects for each position the bytes that fold to its unit, so the scan can look for
        // both letter cases without folding the text.
        for (unsigned b = 0; b < 256; ++b) {
            for (std::size_t i = 0; i < units_.size(); ++i) {
                if (narrow::folded(static_cast<unsigned char>(b)) == units_[i]) candidates[i] += static_cast<char>(b);
            }
        }
    }
    std::vector<int> costs(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // One position without a matching byte rules out the whole word in narrow text, so no keys
        // are needed.
        if (candidates[i].empty()) {
            narrowPossible_ = false;
            return;
        }
        for (const char b : candidates[i]) costs[i] += frequency(static_cast<unsigned char>(b));
        // Among equal costs the earlier position stays the key.
        if (costs[i] < costs[key_]) key_ = i;
    }
    keyBytes_ = candidates[key_];
    // The next rarest position, for the pair look (the key itself in a word of one character).
    secondKey_ = key_;
    // The first position other than the key is taken whatever its cost, then replaced by cheaper
    // ones.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i != key_ && (secondKey_ == key_ || costs[i] < costs[secondKey_])) secondKey_ = i;
    }
    secondKeyBytes_ = candidates[secondKey_];
    // The pair look holds at most four bytes a set; further ones would be missed, so larger sets
    // go to findAnyByte. A rare single byte does too: "Exit" with case counted has the key `x` at
    // cost 2, within kRareByte.
    pairLook_ = keyBytes_.size() <= 4 && secondKeyBytes_.size() <= 4 &&
                (keyBytes_.size() > 1 || costs[key_] > kRareByte);
}

// The caller makes sure that the whole word fits into the text at `at`; nothing is checked here.
bool Needle::matchesAt(std::string_view text, std::size_t at) const {
    if (matchCase_) {
        // Most candidates differ in the first byte already.
        return text[at] == bytes_[0] && std::memcmp(text.data() + at, bytes_.data(), bytes_.size()) == 0;
    }
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (narrow::folded(static_cast<unsigned char>(text[at + i])) != units_[i]) return false;
    }
    return true;
}

bool Needle::matchesAt(std::u16string_view text, std::size_t at) const {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        const char16_t c = matchCase_ ? text[at + i] : units::foldedUnit(text[at + i]);
        if (c != units_[i]) return false;
    }
    return true;
}

// The length test must precede the subtraction, which would wrap for a text shorter than the word.
std::size_t Needle::findIn(std::string_view text, std::size_t from) const {
    const std::size_t m = units_.size();
    if (m == 0 || !narrowPossible_ || text.size() < m || from > text.size() - m) return std::string_view::npos;
    if (pairLook_) {
        const std::size_t lastStart = text.size() - m;
        // nextPair yields starts of the word, not key positions. After a false candidate the
        // search resumes one start further, and a start beyond `lastStart` yields npos.
        for (std::size_t at = from;; ++at) {
            at = nextPair(text, at, lastStart, key_, keyBytes_, secondKey_, secondKeyBytes_);
            if (at == std::string_view::npos || matchesAt(text, at)) return at;
        }
    }
    // A key byte beyond `last` could not start a match inside the text.
    const std::size_t last = text.size() - m + key_;
    // Cutting the text after `last` makes findAnyByte return `last` + 1 when nothing is left,
    // which ends the loop below.
    const std::string_view scanned = text.substr(0, last + 1);
    // Here `at` is the key's position, `key_` bytes after the start: with key 1, a hit at 11 means
    // a word starting at 10.
    for (std::size_t at = from + key_;; ++at) {
        at = findAnyByte(scanned, at, keyBytes_);
        if (at > last) return std::string_view::npos;
        if (matchesAt(text, at - key_)) return at - key_;
    }
}

// Needs no keys: the first unit is compared before the full check, and a `from` too near the end
// gives npos.
std::size_t Needle::findIn(std::u16string_view text, std::size_t from) const {
    const std::size_t m = units_.size();
    if (m == 0 || text.size() < m) return std::u16string_view::npos;
    const char16_t first = units_[0];
    for (std::size_t at = from; at + m <= text.size(); ++at) {
        const char16_t c = matchCase_ ? text[at] : units::foldedUnit(text[at]);
        if (c == first && matchesAt(text, at)) return at;
    }
    return std::u16string_view::npos;
}

// The reference stays good for this word only until the thread asks for another word or case flag,
// which rebuilds the needle in place.
const Needle& needleFor(std::u16string_view target, bool matchCase) {
    thread_local std::optional<Needle> last;
    // Asked once for every hit.
    if (!last || last->matchCase() != matchCase || !text::sameUnits(last->target(), target)) last.emplace(target, matchCase);
    return *last;
}

// Folding goes unit by unit and keeps the length, so positions in the folded word are those in the
// target.
std::u16string foldText(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& c : folded) c = foldCase(c);
    return folded;
}

namespace {

// `fromLine`: the line holding `from`.
template <class Text>
std::optional<FindMatch> findIn(const LineBuffer& lines, Text text, const Needle& needle, std::int32_t fromLine,
                                std::size_t from, std::size_t limit, bool wholeWord) {
    // A neighbour matters only beside a word character: a word that begins with a bracket may
    // follow a letter directly.
    const bool checkBefore = wholeWord && needle.wordCharFirst();
    const bool checkAfter = wholeWord && needle.wordCharLast();
    while (from < limit) {
        const std::size_t at = needle.findIn(text, from);
        // Later hits would end even further out, so the first one past the limit ends the search.
        if (at == Text::npos || at + needle.size() > limit) return std::nullopt;
        // Going on one unit after the hit, not after its end, keeps overlapping occurrences in
        // reach when this one is rejected.
        from = at + 1;
        // Hidden lines lie between the visible ones: a match there is none.
        const std::int32_t line = lineFrom(lines, fromLine, at);
        // Hits come in rising order, so the next line lookup can start at this line.
        fromLine = line;
        const std::size_t start = lines.lineStart(line);
        const std::size_t end = lines.lineEnd(line);
        const std::size_t after = at + needle.size();
        if (after > end) continue;
        // A line edge counts as a word boundary; otherwise the neighbour must be no word
        // character, so "Sub" is not found in "EndSub".
        const bool leftOk = !checkBefore || at == start || !units::isWordAt(text, at - 1);
        const bool rightOk = !checkAfter || after == end || !units::isWordAt(text, after);
        if (leftOk && rightOk) {
            // Columns count from 1: a three-letter word 4 units into the line gives columns 5 and
            // 8.
            const auto column = static_cast<std::int32_t>(at - start) + 1;
            return FindMatch{line, column, column + static_cast<std::int32_t>(needle.size())};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FindMatch> findText(const LineBuffer& lines, const Needle& needle, const FindRange& range,
                                  bool wholeWord) {
    const std::int32_t count = lines.count();
    if (needle.size() == 0 || count == 0 || needle.holdsLineBreak()) return std::nullopt;
    const std::int32_t startLine = std::max(range.startLine, 1);
    const std::int32_t startColumn = std::max(range.startColumn, 1);
    const std::int32_t endLine = (range.endLine < 1 || range.endLine > count) ? count : range.endLine;
    if (startLine > count || endLine < startLine) return std::nullopt;

    // A start column past the line is drawn back to the line's end, so the search goes on with the
    // next line.
    const std::size_t from =
        lines.lineStart(startLine) + std::min<std::size_t>(startColumn - 1, lines.lineLength(startLine));
    // `limit` is exclusive while the end column is inclusive, so the column needs no minus one:
    // column 7 admits the units at 0 to 6. On a single line, an end before the start leaves
    // nothing to search.
    const std::size_t limit = (range.endColumn < 1 || static_cast<std::size_t>(range.endColumn) > lines.lineLength(endLine))
                                  ? lines.lineEnd(endLine)
                                  : lines.lineStart(endLine) + static_cast<std::size_t>(range.endColumn);
    if (lines.isNarrow()) return findIn(lines, lines.narrow(), needle, startLine, from, limit, wholeWord);
    return findIn(lines, lines.wide(), needle, startLine, from, limit, wholeWord);
}

}  // namespace vbide
