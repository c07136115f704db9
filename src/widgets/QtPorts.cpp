/*
 * Qt implementations of the message, question, folder-browse and end-program ports. Each box or
 * dialog is a stack object run with exec and placed by CentreWhenShown. The placement target is
 * worked out only when the window shows: the main window while it exists, else the active window.
 */
#include "widgets/QtPorts.h"

#include "widgets/WindowPlacement.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace clavenor {

namespace {

QString Caption() {
    const QString name = QApplication::applicationName();
    // The caption falls back to "Clavenor" when no application name is set.
    return name.isEmpty() ? QString("Clavenor") : name;
}

QMessageBox::Icon IconOfKind(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::Error:
        return QMessageBox::Critical;
    case TMessageKind::Warning:
        return QMessageBox::Warning;
    case TMessageKind::Question:
        return QMessageBox::Question;
    case TMessageKind::Information:
        return QMessageBox::Information;
    }
    // This is reached only for a value outside the listed enumerators.
    return QMessageBox::NoIcon;
}

// What a box centres on: the main window, else the window it belongs to.
TPlacementTarget CentreTarget(const QPointer<QWidget>& mainWindow) {
    // The QPointer turns null once the main window is destroyed, so a box shown later falls back
    // to the active window.
    return [mainWindow]() -> QWidget* {
        return mainWindow ? mainWindow.data() : QApplication::activeWindow();
    };
}

} // namespace

void TQtMessageBox::ShowMessageBox(const std::string& text, TMessageKind kind) {
    // This box has no parent; the question below is parented to the active window.
    QMessageBox box(IconOfKind(kind), Caption(), QString::fromStdString(text), QMessageBox::Ok);
    CentreWhenShown(box, CentreTarget(mainWindow_));
    box.exec();
}

bool TQtMessageBox::AskYesNo(const std::string& question) {
    QMessageBox box(QMessageBox::Question, Caption(), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    CentreWhenShown(box, CentreTarget(mainWindow_));
    return box.exec() == QMessageBox::Yes;
}

bool TQtFolderBrowser::BrowseForFolder(const std::string& prompt, std::string& folder) {
    // getExistingDirectory with these options, but a dialog of our own, so that it can be
    // placed.
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(prompt));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    CentreWhenShown(dialog, CentreTarget(mainWindow_));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // value(0) yields an empty string when nothing was selected, which is treated like a cancel.
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return false;
    folder = chosen.toStdString();
    return true;
}

void TQtApplicationPort::EndProgram() {
    // _Exit skips atexit handlers and stream flushing, so the C streams are flushed by hand first.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace clavenor
