#pragma once
// The public members of a results document, and the call by member name
// that reaches them.

#include "dispatch.h"

#include <cstdint>
#include <string>

namespace results {

class ResultsDocumentMembers {
public:
    virtual ~ResultsDocumentMembers() = default;
    virtual void OberflächeZurücksetzen() = 0;
    virtual void ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName,
                                      std::u16string& strToDo, std::int32_t& lngZeile) = 0;
};

// OberflächeZurücksetzen and ErgebnisAnzeigeAddIn by name; anything else is error 438.
void invokeResultsDocument(ResultsDocumentMembers& document, std::u16string_view member, std::span<vb::ArgRef> args);

}  // namespace results
