#pragma once
// Opens the add-in's help file in the help viewer.

#include <cstdint>
#include <string_view>

namespace mdl_Hilfe {

// lngKontext 0 opens the file's default topic.
void HilfeAnzeigen(std::u16string_view strPfad, std::int32_t lngKontext);

}  // namespace mdl_Hilfe
