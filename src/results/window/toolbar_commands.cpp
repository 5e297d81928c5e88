#include "toolbar_commands.h"

#include "library_location.h"

namespace toolbar_commands {

void zeigeOptionen() {}

void zeigeInfo(QWidget*) {}

void zeigeHilfe() {
    const std::u16string path = results::addInLibraryFolder() + u"/kxvbazettelwart.chm";
    (void)path;
}

}  // namespace toolbar_commands
