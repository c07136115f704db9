#include "widgets/WindowPlacement.h"

#include <QEvent>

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

} // namespace clavenor
