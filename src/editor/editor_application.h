#pragma once
// The editor's application object. Every event the editor delivers (also to
// an add-in's windows) is delivered inside a guard: what a handler throws is
// reported in one line instead of unwinding through the event loop.

#include <QApplication>

namespace editor {

class EditorApplication final : public QApplication {
public:
    EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace editor
