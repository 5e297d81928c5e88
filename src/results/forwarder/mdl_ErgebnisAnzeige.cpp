#include "mdl_ErgebnisAnzeige.h"

#include "error_report.h"

#include <array>

namespace mdl_VBAZettelwart {
std::shared_ptr<vbide::VBE> objVBE;
thread_local std::shared_ptr<vb::Dispatch> objAddInDoc;
}

namespace mdl_ErgebnisAnzeige {

void ErgebnisAnzeige(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                     std::int32_t& lngZeile) {
    vb::trap({u"Modul mdl_ErgebnisAnzeige", u"ErgebnisAnzeige"}, [&] {
        std::array<vb::ArgRef, 4> args{&strNameVBC, &strProcName, &strToDo, &lngZeile};
        vb::callByName(mdl_VBAZettelwart::objAddInDoc, u"ErgebnisAnzeigeAddIn", args);
    });
}

}  // namespace mdl_ErgebnisAnzeige
