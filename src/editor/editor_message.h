#pragma once
// The editor's own failure messages: one line in a message box with the
// critical icon and the editor's title.

#include "server_library.h"

#include <string>
#include <string_view>

namespace editor {

inline constexpr std::u16string_view kEditorTitle = u"Zettelwart-Editor";

void showEditorError(const std::u16string& text);
// What the system said goes to the diagnostic output.
void showEditorError(const ServerError& failure);

}  // namespace editor
