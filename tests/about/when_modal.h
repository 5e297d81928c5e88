#pragma once
// Answers the next modal dialog of type Widget once it is open: modal
// dialogs run their own event loop, so the test answers from a timer.

#include <QApplication>
#include <QTimer>

#include <functional>

template <class Widget>
void whenModal(std::function<void(Widget&)> answer, int triesLeft = 300) {
    QTimer::singleShot(10, [answer, triesLeft] {
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            answer(*widget);
        } else if (triesLeft > 0) {
            whenModal(answer, triesLeft - 1);
        }
    });
}
