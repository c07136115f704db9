// Draws Clavenor's product pictures: the splash picture that Res.so carries (a JPEG, since
// the splash decodes a JPEG) and the desktop icons in the sizes of the hicolor theme.
//
// The pictures are committed (src/sidelibs/res/splash.jpg, data/icons/); run
// scripts/make-product-pictures.sh after changing this file.
// Usage: make_product_pictures <splash.jpg> <icons folder>

#include "resources/AppMark.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>
#include <cstdlib>

namespace {

using clavenor::AppMarkRounded;
using clavenor::DrawAppMark;

// The splash is smaller than the main window (the start-up benchmark tells the two apart by
// their width).
constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 270;

QFont Font(int pixelSize, bool bold) {
    QFont f("Nimbus Sans");
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool MakeSplash(const QString& path) {
    QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(0, 0, kSplashWidth, kSplashHeight);

    // The slate of the main window, lighter towards the top, with a blue glow behind the mark.
    QLinearGradient body(0, 0, 0, kSplashHeight);
    body.setColorAt(0, QColor(0x4E, 0x58, 0x6C));
    body.setColorAt(1, QColor(0x2B, 0x2F, 0x38));
    p.fillRect(all, body);
    QRadialGradient glow(QPointF(112, 118), 170);
    glow.setColorAt(0, QColor(0x3B, 0x8E, 0xEA, 90));
    glow.setColorAt(1, QColor(0x3B, 0x8E, 0xEA, 0));
    p.fillRect(all, glow);

    // A film strip along the bottom edge.
    p.fillRect(QRectF(0, kSplashHeight - 34, kSplashWidth, 22), QColor(0x1B, 0x1F, 0x26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x56, 0x60, 0x70));
    for (int x = 8; x < kSplashWidth; x += 18) {
        p.drawRoundedRect(QRectF(x, kSplashHeight - 31, 8, 5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(x, kSplashHeight - 20, 8, 5), 1.2, 1.2);
    }

    DrawAppMark(p, QRectF(48, 58, 112, 112));

    p.setPen(QColor(0xF2, 0xF5, 0xF9));
    QFont title = Font(50, true);
    title.setLetterSpacing(QFont::PercentageSpacing, 103);
    p.setFont(title);
    p.drawText(QRectF(184, 62, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, "Clavenor");
    p.setPen(QColor(0xA8, 0xB4, 0xC4));
    p.setFont(Font(18, false));
    p.drawText(QRectF(187, 120, 280, 24), Qt::AlignLeft | Qt::AlignVCenter, "video converter");
    p.setPen(QColor(0x7F, 0xB6, 0xF5));
    p.setFont(Font(14, true));
    p.drawText(QRectF(187, 148, 280, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("MP4 \u00B7 MOV \u00B7 AAC \u00B7 M4A \u00B7 MP3"));

    p.setPen(QColor(0xC9, 0xD3, 0xE0));
    p.setFont(Font(12, false));
    p.drawText(QRectF(18, kSplashHeight - 60, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Starting\u2026"));

    // A thin outline, as the window has.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1B, 0x1F, 0x26), 1));
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    p.end();
    return image.save(path, "JPEG", 92);
}

bool MakeIcon(const QString& folder, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 32.0;
    DrawAppMark(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    p.end();
    const QString dir = QString("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(dir) && image.save(dir + "/clavenor.png", "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_product_pictures <splash.jpg> <icons folder>\n");
        return 2;
    }
    if (!MakeSplash(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    for (int size : {48, 64, 128, 256}) {
        if (!MakeIcon(QString::fromLocal8Bit(argv[2]), size)) {
            std::fprintf(stderr, "cannot write the %d pixel icon under %s\n", size, argv[2]);
            return 1;
        }
    }
    return 0;
}
