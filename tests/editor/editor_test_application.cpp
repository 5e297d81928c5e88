// The editor's tests run in the editor's application object.
#include "editor_application.h"

QApplication* zwTestApplication(int& argc, char** argv) { return new editor::EditorApplication(argc, argv); }
