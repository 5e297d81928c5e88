/*
 * Turns an exception thrown while an event is delivered into a message box that names the receiver
 * by its object name, or by its class name if it has none.
 */
#include "editor_application.h"

#include "editor_message.h"

namespace editor {

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString name =
            receiver->objectName().isEmpty() ? QString::fromUtf8(receiver->metaObject()->className()) : receiver->objectName();
        showEditorError(
            addInFailure(u"Das Fenster " + inQuotes(name.toStdU16String()) + u" ist bei einem Ereignis gescheitert"));
        return true;
    }
}

}  // namespace editor
