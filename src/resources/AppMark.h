#pragma once
// The program's mark, a rounded blue tile with a film frame and a play arrow, as the picture
// tools draw it: make_skin (the window icon, the logo, the title bar) and
// make_product_pictures (the splash picture and the desktop icons).

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace clavenor {

inline QPainterPath AppMarkRounded(QRectF r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

inline void DrawAppMark(QPainter& p, QRectF r) {
    // A rounded blue tile with a film frame and a play arrow: the program's mark.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x5C, 0xA8, 0xF5));
    g.setColorAt(1, QColor(0x1E, 0x5E, 0xC0));
    p.setPen(QPen(QColor(0x12, 0x3A, 0x78), 1));
    p.setBrush(g);
    p.drawPath(AppMarkRounded(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() * 0.22));
    // gloss
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawPath(AppMarkRounded(r.adjusted(2, 2, -2, -r.height() / 2), r.width() * 0.18));
    // play arrow
    const qreal cx = r.center().x() + r.width() * 0.05, cy = r.center().y();
    const qreal s = r.width() * 0.24;
    QPainterPath tri;
    tri.moveTo(cx - s * 0.8, cy - s);
    tri.lineTo(cx + s, cy);
    tri.lineTo(cx - s * 0.8, cy + s);
    tri.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawPath(tri);
    // sprocket holes along the left and right edges
    // (3 pixels up to the 60 pixels of the window icon, growing with larger marks)
    p.setBrush(QColor(255, 255, 255, 110));
    const qreal hole = std::max<qreal>(3, r.width() * 0.05);
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.2 + 0.2 * i) - hole / 2;
        const qreal round = hole * 0.8 / 3;
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.1, y, hole, hole), round, round);
        p.drawRoundedRect(QRectF(r.right() - r.width() * 0.1 - hole, y, hole, hole), round, round);
    }
}

} // namespace clavenor
