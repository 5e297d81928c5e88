#pragma once
// The help viewer: a window of its own, without owner, that shows a
// compiled HTML help file (.chm) at its default topic and follows the links
// inside the file. A file that is missing or cannot be read is shown as one
// line naming it, inside the viewer.

class QString;
class QWidget;

namespace platform {

// Opens a new viewer window (object name "helpViewer", its browser
// "helpBrowser"); it deletes itself when closed.
QWidget* showHelpViewer(const QString& file);

}  // namespace platform
