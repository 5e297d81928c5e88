/*
 * Passes each toolbar command straight on to the dialog or help module that carries it out,
 * keeping no state.
 */
#include "toolbar_commands.h"

#include "frm_About.h"
#include "frm_Optionen.h"
#include "library_location.h"
#include "mdl_Hilfe.h"

namespace toolbar_commands {

void zeigeOptionen() { frm_Optionen::ZeigeModal(); }

void zeigeInfo(QWidget* owner) { frm_About::ZeigeModal(owner); }

void zeigeHilfe() { mdl_Hilfe::HilfeAnzeigen(results::addInLibraryFolder() + u"/kxvbazettelwart.chm", 0); }

}  // namespace toolbar_commands
