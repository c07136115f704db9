/*
 * Skin helpers. They load PNG pictures from a compiled resource, build a sans-serif font, apply a
 * dark palette and a push-button style sheet, and provide TPictureButton, which paints up, hot and
 * down pictures by its state. The resource is initialised lazily on the first picture load.
 */
#include "widgets/Skin.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPalette>

// The pictures live in a resource of this static library; naming its initialiser here makes
// the linker keep it.
static void InitSkinResource() {
    // Qt's Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper sits at
    // global scope.
    Q_INIT_RESOURCE(skin);
}

namespace clavenor {

QPixmap SkinPicture(const QString& name) {
    // A function-local static runs the initialiser exactly once, even with concurrent first calls.
    static const bool initialised = (InitSkinResource(), true);
    (void)initialised;
    // SkinPicture("play") loads ":/skin/play.png"; a missing name yields a null pixmap rather than
    // an error.
    return QPixmap(":/skin/" + name + ".png");
}

QFont SkinFont(int pixelSize, bool bold) {
    // Arial, or one of its metric twins where it is not installed.
    QFont font;
    // Families are tried in order; the SansSerif hint covers the case where none is installed.
    font.setFamilies({"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void ApplySkinPalette(QWidget& w) {
    QPalette p = w.palette();
    const QColor text(0xE8, 0xEC, 0xF2);
    p.setColor(QPalette::Window, SkinBackgroundColour());
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x2A, 0x2E, 0x36));
    p.setColor(QPalette::AlternateBase, QColor(0x31, 0x36, 0x40));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x4A, 0x52, 0x62));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3B, 0x8E, 0xEA));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xF4, 0xF6, 0xF9));
    p.setColor(QPalette::ToolTipText, QColor(0x20, 0x24, 0x2C));
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x94, 0xA4));
    p.setColor(QPalette::Light, QColor(0x5C, 0x66, 0x78));
    p.setColor(QPalette::Midlight, QColor(0x4E, 0x57, 0x67));
    p.setColor(QPalette::Mid, QColor(0x33, 0x38, 0x42));
    p.setColor(QPalette::Dark, QColor(0x22, 0x26, 0x2E));
    p.setColor(QPalette::Shadow, QColor(0x12, 0x14, 0x18));
    // The three disabled text roles share one grey, so disabled labels, edits and buttons look
    // alike.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x88, 0x96));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x88, 0x96));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x88, 0x96));
    w.setPalette(p);
}

TPictureButton::TPictureButton(const QString& picture, QWidget* parent)
    : QAbstractButton(parent), Up(SkinPicture(picture + "_up")), Hot(SkinPicture(picture + "_hot")),
      Down(SkinPicture(picture + "_down")) {
    // NoFocus keeps a click from taking focus away from the widget that had it.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

QSize TPictureButton::sizeHint() const {
    // The button is 25 by 25 when the up picture is missing, else the picture's size.
    return Up.isNull() ? QSize(25, 25) : Up.size();
}

void TPictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Down wins over hover, and the hot picture shows only while enabled.
    const QPixmap& picture = isDown() ? Down : (Hovered && isEnabled() ? Hot : Up);
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawPixmap(rect(), picture);
}

void TPictureButton::enterEvent(QEnterEvent* event) {
    Hovered = true;
    update();
    // The base handler is still called so QAbstractButton's own enter handling runs.
    QAbstractButton::enterEvent(event);
}

void TPictureButton::leaveEvent(QEvent* event) {
    Hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The :default rules come after the plain ones, so the default button gets the blue gradient. Each
// pressed state reverses its gradient's stops.
void ApplySkinButtonStyle(QWidget& w) {
    // The colours of the skin's text buttons (resources/make_skin.cpp).
    w.setStyleSheet(
        "QPushButton { color: white; font-weight: bold; border: 1px solid #222730;"
        " border-radius: 4px; padding: 3px 12px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5A6577, stop:1 #3B4351); }"
        "QPushButton:hover { border-color: #8CC4FF;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6A778C, stop:1 #485366); }"
        "QPushButton:pressed {"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3B4351, stop:1 #5A6577); }"
        "QPushButton:focus { border-color: #8CC4FF; }"
        "QPushButton:default { border-color: #143F7E;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4C9DF2, stop:1 #1F5FB8); }"
        "QPushButton:default:hover {"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6AB4FF, stop:1 #2C78D8); }"
        "QPushButton:default:pressed {"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1F5FB8, stop:1 #4C9DF2); }");
}

} // namespace clavenor
