/*
 * Rebuilds a menu from the controls of a command bar and routes a pick back to the control it came
 * from. fillFromCommandBar drops the old entries, skips deleted controls and asks faceIcon for the
 * picture of each remaining one. A picked action clicks its control inside intoAddIn, and a
 * ServerError coming out of that ends in a message box.
 */
#include "command_bar_menu.h"

#include "editor_message.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <array>

namespace editor {

namespace {

// A sheet with a folded corner and a pencil across it.
void paintSheetWithPencil(QPainter& p) {
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 14), QPoint(2, 14)}));
    p.drawPolyline(QPolygon({QPoint(9, 1), QPoint(9, 4), QPoint(12, 4)}));
    p.setPen(QColor(0x80, 0x80, 0x80));
    for (int y = 6; y <= 12; y += 2) p.drawLine(4, y, 9, y);
    // Pencil from the upper right down to the lower left: body, wooden tip, lead.
    p.setPen(QColor(0x60, 0x40, 0x00));
    p.setBrush(QColor(0xF0, 0xC0, 0x20));
    p.drawPolygon(QPolygon({QPoint(13, 5), QPoint(15, 7), QPoint(9, 13), QPoint(7, 11)}));
    p.setBrush(QColor(0xE8, 0xC8, 0x98));
    p.drawPolygon(QPolygon({QPoint(7, 11), QPoint(9, 13), QPoint(6, 14)}));
    p.setPen(Qt::black);
    p.drawPoint(6, 14);
}

struct Face {
    std::int32_t id;
    void (*paint)(QPainter&);
};

constexpr std::array kFaces{
    Face{183, paintSheetWithPencil},
};

// "&Datei" as the menu shows it: "Datei"; "&&" stays one "&".
std::u16string withoutAccessKey(std::u16string_view caption) {
    std::u16string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The ampersand gives way to the character after it, so "A&&B" becomes "A&B"; one at the
        // very end marks nothing and stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

}  // namespace

QIcon faceIcon(std::int32_t faceId) {
    for (const Face& face : kFaces) {
        if (face.id != faceId) continue;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        face.paint(painter);
        // The painter is ended before the icon takes the pixmap, which should not be copied while
        // it is being painted on.
        painter.end();
        return QIcon(pixmap);
    }
    return {};
}

void fillFromCommandBar(QMenu& menu, const vbide::MemoryCommandBar& bar, QAction* keep) {
    const QList<QAction*> actions = menu.actions();
    // indexOf gives -1 for an action the menu does not hold, so first becomes 0 and the whole menu
    // is replaced.
    const qsizetype first = keep != nullptr ? actions.indexOf(keep) + 1 : 0;
    for (qsizetype i = first; i < actions.size(); ++i) {
        menu.removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    // With a kept entry above, even the first control may get a separator; without one the menu
    // does not begin with a line.
    bool atStart = keep == nullptr;
    for (const auto& control : bar.controls()) {
        if (control->deleted()) continue;
        if (control->BeginGroup() && !atStart) menu.addSeparator();
        atStart = false;
        auto* action = menu.addAction(faceIcon(control->FaceId()), QString::fromStdU16String(control->Caption()));
        std::weak_ptr<vbide::MemoryCommandBarControl> weak = control;
        QObject::connect(action, &QAction::triggered, action, [weak] {
            // The lock keeps the control alive through its own click; if it is gone already, the
            // pick does nothing.
            auto picked = weak.lock();
            if (!picked) return;
            try {
                intoAddIn(u"Der Menüeintrag " + inQuotes(withoutAccessKey(picked->Caption())) + u" ist gescheitert",
                          [&] { picked->click(); });
            } catch (const ServerError& failure) {
                showEditorError(failure);
            }
        });
    }
}

}  // namespace editor
