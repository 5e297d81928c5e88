#pragma once
// The help viewer: one window of its own, without owner, that shows a
// compiled HTML help file (.chm) with its contents, its index and a
// full-text search, and follows the links inside the file. A file that is
// missing or cannot be read is shown as one line naming it, inside the
// viewer.

class QString;
class QWidget;

namespace platform {

// Shows the file at its default topic in the viewer window and brings the
// window to the front. The window (object name "helpViewer") is made on
// first use, placed in the middle of the screen, and reused until it is
// closed (Escape, Ctrl+W); it deletes itself when closed.
QWidget* showHelpViewer(const QString& file);

}  // namespace platform
