#pragma once
// Command bars drawn as menus: one action per control, in the bar's order,
// a separator before a control that begins a group; picking an action
// clicks the control.

#include "memory_extensibility.h"

#include <QIcon>

class QMenu;
class QAction;

namespace editor {

// The picture of a built-in button image number; a null icon for a number
// we have no picture of.
QIcon faceIcon(std::int32_t faceId);

// Replaces the actions of `menu` after `keep` (the menu's own entries) with
// the controls of `bar`. Old actions go with deleteLater, so a bar may
// change while one of its actions is being triggered.
void fillFromCommandBar(QMenu& menu, const vbide::MemoryCommandBar& bar, QAction* keep = nullptr);

}  // namespace editor
