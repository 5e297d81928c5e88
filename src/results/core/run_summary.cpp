/*
 * Builds the German closing texts of a run: how many hits in how many objects, and the time taken
 * as two-digit minutes and seconds.
 */
#include "run_summary.h"

#include "text_codec.h"

namespace results {

std::u16string summaryText(std::int32_t n, std::int32_t m) {
    if (n == 0) return u"Keine ToDos gefunden.";
    // One hit lies in one object, so m is not looked at here.
    if (n == 1) return u"1 ToDo in 1 Objekt gefunden.";
    if (m == 1) return text::decimal(n) + u" ToDos in 1 Objekt gefunden.";
    return text::decimal(n) + u" ToDos in " + text::decimal(m) + u" Objekten gefunden.";
}

std::u16string durationText(platform::LocalSeconds start, platform::LocalSeconds end) {
    // A date value before its start shows its time of day unsigned, as VB's Format does.
    std::int64_t elapsed = end - start;
    if (elapsed < 0) elapsed = -elapsed;
    // Whole hours are dropped: 3725 seconds are 62 minutes, shown as 02, and 5 seconds, giving
    // 02:05.
    const std::int64_t minutes = (elapsed / 60) % 60;
    const std::int64_t seconds = elapsed % 60;
    std::u16string result = u"Dauer: ";
    result += static_cast<char16_t>(u'0' + minutes / 10);
    result += static_cast<char16_t>(u'0' + minutes % 10);
    result += u':';
    result += static_cast<char16_t>(u'0' + seconds / 10);
    result += static_cast<char16_t>(u'0' + seconds % 10);
    return result;
}

}  // namespace results
