// The main window's input: the key preview with its shortcut table, the window drag by the
// title and the background, the clicks on the labels, and what starts the trim handles'
// repaint timer.

#include "shell/ui/MainForm.h"

#include "widgets/Skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace clavenor {

// --- keys and mouse ---

TShortcutAction TFrmMainForm::FormKeyDown(const TShortcutKey& key) {
    const TShortcutAction action = MatchShortcut(key);
    if (action == TShortcutAction::Help) {
        ActSysHelpExecute();
        return action;
    }
    const std::pair<TShortcutAction, QAbstractButton*> buttons[] = {
        {TShortcutAction::OpenFile, btnOpenFile},
        {TShortcutAction::RemoveFile, btnRemoveFile},
        {TShortcutAction::ClearFile, btnClearFile},
        {TShortcutAction::Options, btnOptions},
        {TShortcutAction::Play, btnPlay},
        {TShortcutAction::Pause, btnPause},
        {TShortcutAction::Stop, btnStop},
        {TShortcutAction::Convert, btnConvert},
        {TShortcutAction::SelectOutputFolder, btnSelectOutputFolder},
    };
    for (const auto& [shortcut, button] : buttons)
        if (shortcut == action)
            button->click();
    return action;
}

bool TFrmMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Every event but a timer's wakes the memory trim; its own pass of events does not.
    if (!Trimming && event->type() != QEvent::Timer && tmrClearMemory && TrimTicks.Activity())
        tmrClearMemory->start();
    if (TrimBarEvent(watched, event))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: only at the key's first receiver, the focused control of this window
        // (or the window itself when nothing has the focus); the key then goes on to it.
        if (!watched->isWidgetType() || !isEnabled())
            break;
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool first = focus && focus->window() == this ? target == focus : target == this;
        if (!first || target->window() != this)
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        TShortcutKey k;
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
            k.Letter = static_cast<char>('A' + (key->key() - Qt::Key_A));
        k.F1 = key->key() == Qt::Key_F1;
        const Qt::KeyboardModifiers mods = key->modifiers();
        k.Ctrl = mods.testFlag(Qt::ControlModifier);
        k.Shift = mods.testFlag(Qt::ShiftModifier);
        k.Alt = mods.testFlag(Qt::AltModifier);
        k.MouseButton = QGuiApplication::mouseButtons() != Qt::NoButton;
        FormKeyDown(k);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == lblTitle && mouse->buttons().testFlag(Qt::LeftButton)) {
            // lblTitleMouseMove: the title drags the window.
            if (!Drag.Running())
                Drag.Start(*this, mouse->globalPosition());
            return event->type() == QEvent::MouseButtonPress;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const auto inside = [mouse](QWidget* w) {
            return w->rect().contains(mouse->position().toPoint());
        };
        if (watched == Label3 && inside(Label3)) {
            Label3Click();
            return true;
        }
        if (watched == Label1 && inside(Label1))
            chkShutdown->toggle();
        if (watched == Label2 && inside(Label2))
            chkShowOutputDirectory->toggle();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A held trim handle or a resized trim bar starts tmrPaintSP; the ticks stop it again.
bool TFrmMainForm::TrimBarEvent(QObject* watched, QEvent* event) {
    const bool handle = watched == Splitter1 || watched == Splitter2;
    if (handle && event->type() == QEvent::MouseButtonPress)
        PaintTicks.HandlePressed();
    else if (handle && event->type() == QEvent::MouseButtonRelease)
        PaintTicks.HandleReleased();
    else if (watched == Panel1 && event->type() == QEvent::Resize)
        PaintTicks.BarResized();
    else
        return false;
    if (PaintTicks.Wanted() && !tmrPaintSP->isActive())
        tmrPaintSP->start();
    return true;
}

void TFrmMainForm::mousePressEvent(QMouseEvent* event) {
    // The background picture drags the window, too.
    if (event->button() == Qt::LeftButton)
        Drag.Start(*this, event->globalPosition());
    QWidget::mousePressEvent(event);
}

void TFrmMainForm::mouseMoveEvent(QMouseEvent* event) {
    Drag.Follow(*this, *event);
    QWidget::mouseMoveEvent(event);
}

void TFrmMainForm::mouseReleaseEvent(QMouseEvent* event) {
    Drag.End(*event);
    QWidget::mouseReleaseEvent(event);
}

} // namespace clavenor
