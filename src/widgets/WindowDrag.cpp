/*
 * Drags a frameless window: Start tries a system move and, only if it is refused, records the
 * pointer's offset, which Follow applies on each left-held motion until End sees the left release.
 */
#include "widgets/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace clavenor {

void TWindowDrag::Start(QWidget& window, const QPointF& globalPosition) {
    if (QWindow* handle = window.windowHandle(); handle && handle->startSystemMove())
        return;
    // No window manager to move the window: follow the pointer ourselves.
    Manual = true;
    // Pointer at (500, 300) on a window at (400, 250) gives (100, 50), which Follow keeps under
    // the pointer.
    Offset = globalPosition.toPoint() - window.pos();
}

bool TWindowDrag::Follow(QWidget& window, const QMouseEvent& event) const {
    if (!Manual || !event.buttons().testFlag(Qt::LeftButton))
        return false;
    window.move(event.globalPosition().toPoint() - Offset);
    return true;
}

void TWindowDrag::End(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton)
        Manual = false;
}

} // namespace clavenor
