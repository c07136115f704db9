/*
 * A fixed-size trim bar of five child widgets: two fills, two draggable handles and a middle fill.
 * It forwards drags and clicks to an attached TTrimEditor and redraws from that editor's layout.
 * Handles report their new left edge in bar coordinates while the left button holds them. Fills
 * turn presses and double clicks into TFillClick values. Geometry is set only by ShowLayout: once
 * from a default layout in the constructor, then from the editor on attach and on every layout
 * change.
 */
#include "sources/ui/TrimBar.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace clavenor {

namespace {

// Keypad is masked out before testing for other modifiers, so a click while it is set is not
// reported as carrying extra modifiers.
TFillClick ClickOf(const QMouseEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    TFillClick click;
    click.LeftButton = event.button() == Qt::LeftButton;
    click.Ctrl = modifiers & Qt::ControlModifier;
    click.Shift = modifiers & Qt::ShiftModifier;
    click.OtherModifiers =
        (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier)) != 0;
    return click;
}

} // namespace

TTrimHandle::TTrimHandle(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTrimHandle::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    // Black pixels become see-through, so the button-face fill painted underneath shows there.
    if (!picture_.isNull())
        picture_.setMask(picture_.createMaskFromColor(Qt::black));
    update();
}

void TTrimHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (!picture_.isNull())
        painter.drawPixmap(rect(), picture_);
}

// The handle keeps its mouse events: passed on, a press would start the window's own drag.
void TTrimHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        grabX_ = static_cast<int>(event->position().x());
    event->accept();
}

void TTrimHandle::mouseMoveEvent(QMouseEvent* event) {
    if (grabX_ >= 0 && (event->buttons() & Qt::LeftButton) && onDragged_) {
        // The pointer's x in the bar minus the grab offset is the new left edge. For example,
        // grabbed at 5 with the pointer at bar x 40, the edge is 35.
        const int edge = static_cast<int>(mapToParent(event->position()).x()) - grabX_;
        onDragged_(edge);
    }
    event->accept();
}

void TTrimHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        grabX_ = -1;
    event->accept();
}

TTrimFill::TTrimFill(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void TTrimFill::mousePressEvent(QMouseEvent* event) {
    if (onPressed_)
        onPressed_(ClickOf(*event));
    event->accept();
}

void TTrimFill::mouseDoubleClickEvent(QMouseEvent* event) {
    if (onPressed_)
        onPressed_(ClickOf(*event));
    event->accept();
}

TTrimBar::TTrimBar(QWidget* parent) : QFrame(parent) {
    setObjectName("Panel1");
    // The bar has a fixed size; every child geometry below is computed from the two bar constants.
    resize(kTrimBarWidth, kTrimBarHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(61, 65, 77));
    setPalette(colours);
    Panel2 = new TTrimFill(this);
    Panel2->setObjectName("Panel2");
    Splitter1 = new TTrimHandle(this);
    Splitter1->setObjectName("Splitter1");
    Panel4 = new TTrimFill(this);
    Panel4->setObjectName("Panel4");
    Splitter2 = new TTrimHandle(this);
    Splitter2->setObjectName("Splitter2");
    Panel3 = new TTrimFill(this);
    Panel3->setObjectName("Panel3");
    ShowLayout(TTrimBarLayout{});
}

void TTrimBar::SetPictures(const QPixmap& outside, const QPixmap& inside,
                           const QPixmap& startHandle, const QPixmap& endHandle) {
    Panel2->setPixmap(outside);
    Panel3->setPixmap(outside);
    Panel4->setPixmap(inside);
    Splitter1->SetPicture(startHandle);
    Splitter2->SetPicture(endHandle);
}

void TTrimBar::AttachEditor(TTrimEditor& editor) {
    editor_ = &editor;
    editor.SetOnLayoutChanged([this] {
        // The editor calls this after any change, so the bar always mirrors its Left and Right
        // widths.
        ShowLayout(editor_->Layout());
        Splitter2->update();
    });
    Splitter1->SetOnDragged([this](int edge) { editor_->StartHandleDragged(edge); });
    Splitter2->SetOnDragged(
        [this](int edge) { editor_->EndHandleDragged(kTrimBarWidth - kTrimHandleWidth - edge); });
    Panel2->SetOnPressed([this](const TFillClick& click) { editor_->Panel2MouseDown(click); });
    Panel3->SetOnPressed([this](const TFillClick& click) { editor_->Panel3MouseDown(click); });
    Panel4->SetOnPressed([this](const TFillClick& click) { editor_->Panel4MouseDown(click); });
    // The bar is placed from the editor's current layout at once, not only at the next change.
    ShowLayout(editor.Layout());
}

// The handles stand where the fills end: the start handle's left edge at L, the end
// handle's at 260 - R - 19; the middle fills what lies between (nothing when they touch).
void TTrimBar::ShowLayout(const TTrimBarLayout& layout) {
    const int h = kTrimBarHeight;
    const int endEdge = kTrimBarWidth - layout.Right - kTrimHandleWidth;
    Panel2->setGeometry(0, 0, layout.Left, h);
    Splitter1->setGeometry(layout.Left, 0, kTrimHandleWidth, h);
    // The clamp keeps a negative middle, when the handles would overlap, from giving a negative
    // width.
    const int middle = std::max(0, TrimMiddleWidth(layout.Left, layout.Right));
    Panel4->setGeometry(layout.Left + kTrimHandleWidth, 0, middle, h);
    // The middle is hidden at zero width so it takes no clicks.
    Panel4->setVisible(middle > 0);
    Splitter2->setGeometry(endEdge, 0, kTrimHandleWidth, h);
    Panel3->setGeometry(kTrimBarWidth - layout.Right, 0, layout.Right, h);
}

} // namespace clavenor
