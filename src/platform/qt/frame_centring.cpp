/*
 * Centres a window by its outer frame at once, then leaves an event filter on it that centres
 * again whenever the frame has a new size.
 */
#include "frame_centring.h"

#include "twips.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

void moveCentred(QWidget& window, ScreenSize screen, QSize frame) {
    const double left = (twips::fromPixels(screen.width) - twips::fromPixels(frame.width())) / 2;
    const double top = (twips::fromPixels(screen.height) - twips::fromPixels(frame.height())) / 2;
    window.move(twips::toPixels(left), twips::toPixels(top));
}

// Lives as the window's child and watches it for a frame of a new size.
class FrameCentring final : public QObject {
public:
    // Starts from the frame size the window has just been centred for, so the filter acts only on
    // a later change.
    FrameCentring(QWidget& window, ScreenSize screen)
        : QObject(&window), window_(window), screen_(screen), centredFor_(window.frameGeometry().size()) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            const QSize frame = window_.frameGeometry().size();
            // A move by the user leaves the frame's size alone and passes through. The size is
            // recorded before moveCentred, because that move can send another Move event through
            // this filter.
            if (frame != centredFor_) {
                centredFor_ = frame;
                moveCentred(window_, screen_, frame);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    ScreenSize screen_;
    QSize centredFor_;
};

}  // namespace

void centreFrameOnScreen(QWidget& window, ScreenSize screen) {
    moveCentred(window, screen, window.frameGeometry().size());
    for (QObject* earlier : window.children()) {
        if (auto* centring = dynamic_cast<FrameCentring*>(earlier)) delete centring;
    }
    // The filter is a child of the window, which deletes it along with itself.
    window.installEventFilter(new FrameCentring(window, screen));
}

}  // namespace platform
