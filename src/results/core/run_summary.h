#pragma once
// The status texts at the end of a run.

#include "platform.h"

#include <cstdint>
#include <string>

namespace results {

// "Keine ToDos gefunden.", "1 ToDo in 1 Objekt gefunden.", ...
std::u16string summaryText(std::int32_t lngAnzahlToDos, std::int32_t lngAnzahlObjekte);

// "Dauer: mm:ss"; the minutes of the elapsed time read as a time of day,
// so whole hours do not show.
std::u16string durationText(platform::LocalSeconds start, platform::LocalSeconds end);

}  // namespace results
