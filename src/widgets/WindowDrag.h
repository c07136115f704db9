#pragma once
// Moving a frameless window by dragging a part of it: the window manager moves it when it
// can; without one the window follows the pointer itself.

#include <QPoint>
#include <QPointF>

class QMouseEvent;
class QWidget;

namespace clavenor {

class TWindowDrag {
public:
    // A left press at globalPosition starts a drag of window.
    void Start(QWidget& window, const QPointF& globalPosition);
    // Follows the pointer while a drag of our own runs; true when it moved the window.
    bool Follow(QWidget& window, const QMouseEvent& event) const;
    // A left release ends a drag of our own.
    void End(const QMouseEvent& event);
    // A drag of our own runs (the window manager did not take it).
    bool Running() const { return Manual; }

private:
    bool Manual = false;
    QPoint Offset; // pointer position inside the window at the drag's start
};

} // namespace clavenor
