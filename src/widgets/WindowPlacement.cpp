#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QWindow>

namespace clavenor {

namespace {

// Watches the window's show events; it runs before the window's own showEvent, so a dialog's
// own placement (QDialog centres on its parent through mapToGlobal) sees the window as moved
// and leaves it alone.
class TCentreOnShow final : public QObject {
public:
    TCentreOnShow(QWidget& window, TPlacementTarget target)
        : QObject(&window), window_(window), target_(std::move(target)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            const QWidget* target = target_ ? target_() : nullptr;
            if (!target && window_.parentWidget())
                target = window_.parentWidget()->window();
            if (target && target != &window_)
                CentreOn(window_, *target);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    TPlacementTarget target_;
};

// Watches the widget for its first show (its platform window exists from then on) and the
// platform window for exposes.
class TPositionKeeper final : public QObject {
public:
    explicit TPositionKeeper(QWidget& window) : QObject(&window), window_(window) { Watch(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show)
            Watch();
        else if (handle_ && watched == handle_ && event->type() == QEvent::Expose)
            Heal();
        return QObject::eventFilter(watched, event);
    }

private:
    void Watch() {
        if (!handle_ && window_.windowHandle()) {
            handle_ = window_.windowHandle();
            handle_->installEventFilter(this);
            Heal();
        } else if (!handle_) {
            window_.installEventFilter(this);
        }
    }
    void Heal() {
        const QPoint where = window_.geometry().topLeft();
        if (handle_->isExposed() && handle_->position() != where)
            handle_->setPosition(where);
    }

    QWidget& window_;
    QPointer<QWindow> handle_;
};

} // namespace

QRect VisibleScreenRect(const QWidget& window) {
    const QWidget& top = *window.window();
    // geometry() of a top-level window is its client area in screen coordinates.
    const QRect client = top.geometry();
    const QRegion mask = top.mask();
    if (mask.isEmpty())
        return top.frameGeometry();
    return mask.boundingRect().translated(client.topLeft()) & client;
}

void CentreOn(QWidget& window, const QWidget& target) {
    const QPoint centre = VisibleScreenRect(target).center();
    // move() places the frame; its size is known once the window has been shown, before that
    // it is the client area's.
    const QSize frame = window.frameGeometry().size();
    window.move(centre - QPoint((frame.width() - 1) / 2, (frame.height() - 1) / 2));
}

void CentreWhenShown(QWidget& window, TPlacementTarget target) {
    window.installEventFilter(new TCentreOnShow(window, std::move(target)));
}

void KeepPlatformPositionInStep(QWidget& window) {
    new TPositionKeeper(window);
}

} // namespace clavenor
