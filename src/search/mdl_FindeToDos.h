#pragma once
// Finding the ToDos of one component: the editor's text search, filtered
// by the string-literal and comment tests.

#include "vbide.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mdl_FindeToDos {

// True if lngPos lies strictly inside a string literal of the line.
bool IstPosInQuotes(const std::u16string& strZeile, std::int32_t lngPos);

// True if (lngZeile, lngSpalte) lies in a comment, counting the lines that
// continue into lngZeile.
bool IstPosInKommentar(const std::shared_ptr<vbide::CodeModule>& objCodeModule, std::int32_t lngZeile,
                       std::int32_t lngSpalte);

// Reports every ToDo of the component through ErgebnisAnzeige.
void FindToDos(const std::shared_ptr<vbide::VBComponent>& vbc);

}  // namespace mdl_FindeToDos
