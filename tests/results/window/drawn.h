#pragma once
// What a widget has drawn, found by comparing two renderings of one place:
// the pixels that differ are what changed between them.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <vector>

namespace drawn {

inline QImage grab(QWidget& widget, const QRect& rect) {
    return widget.grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels where `a` and `b` differ, row by row (the same size each).
inline std::vector<std::vector<bool>> changed(const QImage& a, const QImage& b) {
    std::vector<std::vector<bool>> rows(static_cast<std::size_t>(a.height()), std::vector<bool>(a.width(), false));
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x) rows[y][x] = a.pixel(x, y) != b.pixel(x, y);
    return rows;
}

// The box around the changed pixels; empty when nothing changed.
inline QRect box(const std::vector<std::vector<bool>>& pixels) {
    QRect found;
    for (int y = 0; y < static_cast<int>(pixels.size()); ++y)
        for (int x = 0; x < static_cast<int>(pixels[y].size()); ++x)
            if (pixels[y][x]) found |= QRect(x, y, 1, 1);
    return found;
}

// How many pixels changed in each row of `within`.
inline std::vector<int> rowCounts(const std::vector<std::vector<bool>>& pixels, const QRect& within) {
    std::vector<int> counts;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        int n = 0;
        for (int x = within.left(); x <= within.right(); ++x) n += pixels[y][x] ? 1 : 0;
        counts.push_back(n);
    }
    return counts;
}

// The box around the ink of `text` drawn unclipped in `font`, access key shown.
inline QRect textInk(const QFont& font, const QString& text) {
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text);
    }
    QImage blank(image.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return box(changed(image, blank));
}

}  // namespace drawn
