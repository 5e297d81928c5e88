/*
 * Shows a failure in the current platform's message box; for a ServerError the box gets only the
 * message, and the system detail is logged first as a Qt warning.
 */
#include "editor_message.h"

#include "platform.h"

#include <QString>
#include <QtDebug>

namespace editor {

void showEditorError(const std::u16string& text) {
    platform::current().messageBox(
        {text, platform::MsgButtons::OK, platform::MsgIcon::Critical, std::u16string(kEditorTitle)});
}

void showEditorError(const ServerError& failure) {
    if (!failure.systemDetail().empty()) qWarning().noquote() << QString::fromStdString(failure.systemDetail());
    showEditorError(failure.message());
}

}  // namespace editor
