#pragma once
// Where the program's windows open: centred on the main window (or on another window), every
// time they are shown, whatever the window manager would have chosen.
//
// The place of the window to centre on is taken from the widget's own geometry, not from
// QWidget::mapToGlobal: under a reparenting window manager the platform window's idea of a
// top-level window's position can be left at its frame-relative (0, 0) right after the main
// window is first mapped, which put every dialog centred that way at the top-left of the
// screen in some starts. A window that is moved before it is mapped also tells the window
// manager that its position was chosen on purpose, so the manager keeps it.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace clavenor {

// The part of the top-level window that the user sees, in screen coordinates: a shaped window
// shows only its mask.
QRect VisibleScreenRect(const QWidget& window);

// Moves window so that its centre lies on the centre of target's visible part.
void CentreOn(QWidget& window, const QWidget& target);

// Centres window on what target() returns each time the program shows it (a show by the
// window system, such as a restore from the taskbar, leaves it where it is). target() may
// return null: then window is centred on its parent's window, if it has one.
using TPlacementTarget = std::function<QWidget*()>;
void CentreWhenShown(QWidget& window, TPlacementTarget target = {});

// Keeps Qt's platform window of the top-level window where the widget (and the X server) has
// it. In some starts under a reparenting window manager, a frameless window that was moved in
// its show event is mapped at the right place while its platform window keeps (0, 0), and no
// event ever corrects it; everything placed through mapToGlobal then lands at the top-left of
// the screen: drop-down lists, tooltips, dialogs. Each time the window is exposed the two are
// compared and the platform window is told the widget's position.
void KeepPlatformPositionInStep(QWidget& window);

} // namespace clavenor
