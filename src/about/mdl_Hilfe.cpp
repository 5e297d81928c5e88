/*
 * Shows a help file at the topic numbered lngKontext through the shell service, with the call
 * wrapped in vb::trap under its own name.
 */
#include "mdl_Hilfe.h"

#include "error_report.h"
#include "platform.h"

namespace mdl_Hilfe {

void HilfeAnzeigen(std::u16string_view strPfad, std::int32_t lngKontext) {
    vb::trap({u"Modul mdl_Hilfe", u"HilfeAnzeigen"}, [&] {
        platform::current().shell().HtmlHelpA(0, strPfad, platform::HH_DISPLAY_TOPIC,
                                              static_cast<std::uintptr_t>(lngKontext));
    });
}

}  // namespace mdl_Hilfe
