/*
 * Paints each toolbar picture from simple shapes onto a pixmap filled with the mask colour, then
 * turns the pixels still in that colour transparent. toolbarIcon owns the pixmap and the painter,
 * and draw picks the shapes: Refresh and Stop share the sheet, Info and Hilfe the disc. The
 * painter carries its pen and brush from one shape to the next, so a shape sets those it needs.
 */
#include "toolbar_icons.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

namespace results {

namespace {

// Reserved for the background: a pixel painted in exactly this colour ends up transparent, so no
// visible part may use it.
const QColor kMask(192, 192, 192);

void drawSheet(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(9.5, 0.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(9.5, 0.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(13.5, 4.5));
}

void drawArrowArc(QPainter& p, int startAngle, QPointF tip, QPointF back1, QPointF back2) {
    p.setPen(QPen(QColor(0, 128, 0), 1.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts in sixteenths of a degree, counter-clockwise from three o'clock: start 20 spans 20
    // to 160 degrees, the upper arc, and 200 spans 200 to 340, the lower. The arrowhead sits at
    // the starting end.
    p.drawArc(QRectF(4, 5, 8, 8), startAngle * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygonF({tip, back1, back2}));
}

void drawDisc(QPainter& p, const QString& letter) {
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(32, 80, 200));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
}

void draw(QPainter& p, ToolbarIcon icon) {
    switch (icon) {
    case ToolbarIcon::Refresh:
        drawSheet(p);
        drawArrowArc(p, 20, QPointF(12.5, 7), QPointF(10, 7.5), QPointF(13, 10));
        drawArrowArc(p, 200, QPointF(3.5, 11), QPointF(6, 10.5), QPointF(3, 8));
        break;
    case ToolbarIcon::Stop:
        drawSheet(p);
        p.setPen(QPen(QColor(220, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 6), QPointF(11, 13));
        p.drawLine(QPointF(11, 6), QPointF(5, 13));
        break;
    case ToolbarIcon::Export:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(40, 40, 120));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 6));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setBrush(QColor(40, 40, 120));
        p.drawRect(QRectF(9.5, 11.5, 1, 2));
        break;
    case ToolbarIcon::Optionen:
        // screwdriver from the lower left, wrench from the lower right
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(6, 10));
        p.setPen(QPen(QColor(90, 90, 90), 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(6, 10), QPointF(13.5, 2.5));
        p.setPen(QPen(QColor(110, 110, 120), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 14), QPointF(5, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 120));
        p.drawEllipse(QRectF(1.5, 1.5, 6, 6));
        // Cuts the wrench's open jaw: painted in the mask colour over the round head, this square
        // turns transparent too.
        p.setBrush(kMask);
        p.drawRect(QRectF(2, 1, 3, 3));
        break;
    case ToolbarIcon::Info: drawDisc(p, QStringLiteral("i")); break;
    case ToolbarIcon::Hilfe: drawDisc(p, QStringLiteral("?")); break;
    }
}

}  // namespace

QPixmap toolbarIcon(ToolbarIcon icon) {
    QPixmap pixmap(16, 16);
    pixmap.fill(kMask);
    {
        // The block ends the painter before the mask is set, which a pixmap still being painted
        // does not allow.
        QPainter painter(&pixmap);
        // Smoothed edges would blend with the mask colour, miss its exact match and stay as a grey
        // fringe.
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter, icon);
    }
    pixmap.setMask(pixmap.createMaskFromColor(kMask, Qt::MaskInColor));
    return pixmap;
}

}  // namespace results
