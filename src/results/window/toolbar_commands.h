#pragma once
// The toolbar commands that open the add-in's dialogs and its help.

class QWidget;

namespace toolbar_commands {

// The options dialog, modal without owner.
void zeigeOptionen();
// The About dialog, modal with the results window as owner.
void zeigeInfo(QWidget* owner);
// The help file beside the add-in library.
void zeigeHilfe();

}  // namespace toolbar_commands
