#include "results_document.h"

#include <cstring>

namespace results {

namespace {

// The search calls a member once for every hit: its name is compared as
// bytes (char_traits<char16_t> compares unit by unit).
bool isMember(std::u16string_view member, std::u16string_view name) {
    return member.size() == name.size() && std::memcmp(member.data(), name.data(), name.size() * sizeof(char16_t)) == 0;
}

}  // namespace

void invokeResultsDocument(ResultsDocumentMembers& document, std::u16string_view member, std::span<vb::ArgRef> args) {
    if (isMember(member, u"OberflächeZurücksetzen")) {
        vb::expectArgumentCount(args, 0);
        document.OberflächeZurücksetzen();
    } else if (isMember(member, u"ErgebnisAnzeigeAddIn")) {
        vb::expectArgumentCount(args, 4);
        document.ErgebnisAnzeigeAddIn(vb::argument<std::u16string>(args, 0), vb::argument<std::u16string>(args, 1),
                                      vb::argument<std::u16string>(args, 2), vb::argument<std::int32_t>(args, 3));
    } else {
        vb::raise(vb::err::NichtUnterstützt);
    }
}

}  // namespace results
