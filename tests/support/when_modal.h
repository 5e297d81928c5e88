#pragma once
// Answers the next modal dialog of type Widget once it is open: modal
// dialogs run their own event loop, so the test answers from a timer. The
// dialog is looked for among the visible top-level windows (another modal
// window left on the stack must not hide it), and a dialog still open after
// the answer (a busy machine can keep a file dialog from taking its
// selection at once) is answered again.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

template <class Widget>
Widget* openModal() {
    if (auto* active = qobject_cast<Widget*>(QApplication::activeModalWidget())) return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(window); found && window->isVisible() && window->isModal()) {
            return found;
        }
    }
    return nullptr;
}

template <class Widget>
void whenModal(std::function<void(Widget&)> answer, int triesLeft = 1000) {
    QTimer::singleShot(10, [answer, triesLeft] {
        if (Widget* widget = openModal<Widget>()) {
            answer(*widget);
            QPointer<QWidget> answered(widget);
            QTimer::singleShot(200, [answer, answered, triesLeft] {
                if (answered && answered->isVisible() && triesLeft > 0) whenModal(answer, triesLeft - 1);
            });
        } else if (triesLeft > 0) {
            whenModal(answer, triesLeft - 1);
        }
    });
}
