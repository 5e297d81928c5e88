#pragma once
// The hit forwarder: the search side hands every ToDo here, and it calls
// the results document by member name. The search never sees the window.

#include "addin_references.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mdl_ErgebnisAnzeige {

void ErgebnisAnzeige(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                     std::int32_t& lngZeile);

}  // namespace mdl_ErgebnisAnzeige
