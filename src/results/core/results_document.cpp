#include "results_document.h"

#include "text_codec.h"

namespace results {

void invokeResultsDocument(ResultsDocumentMembers& document, std::u16string_view member, std::span<vb::ArgRef> args) {
    // The search calls ErgebnisAnzeigeAddIn for every hit: the names' lengths are worked out when compiled.
    using namespace std::string_view_literals;
    if (text::sameUnits(member, u"OberflächeZurücksetzen"sv)) {
        vb::expectArgumentCount(args, 0);
        document.OberflächeZurücksetzen();
    } else if (text::sameUnits(member, u"ErgebnisAnzeigeAddIn"sv)) {
        vb::expectArgumentCount(args, 4);
        document.ErgebnisAnzeigeAddIn(vb::argument<std::u16string>(args, 0), vb::argument<std::u16string>(args, 1),
                                      vb::argument<std::u16string>(args, 2), vb::argument<std::int32_t>(args, 3));
    } else {
        vb::raise(vb::err::NichtUnterstützt);
    }
}

}  // namespace results
