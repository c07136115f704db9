/*
 * A text prompt over Qt's input dialog, parented to the set owner or else the active window, that
 * returns the edited text only on OK.
 */
#include "widgets/QtTextPrompt.h"

#include <QApplication>
#include <QInputDialog>

namespace clavenor {

bool TQtTextPrompt::AskText(const std::string& prompt, std::string& text) {
    // Owner is a QPointer, so a destroyed owner reads as null and the active window is used.
    QWidget* owner = Owner ? Owner.data() : QApplication::activeWindow();
    QInputDialog dialog(owner);
    dialog.setObjectName("TextPrompt");
    const QString title = QApplication::applicationName();
    dialog.setWindowTitle(title.isEmpty() ? QString("Clavenor") : title);
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(text));
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("Cancel");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // text is written only on OK; on Cancel the caller's value stays as passed in.
    text = dialog.textValue().toStdString();
    return true;
}

} // namespace clavenor
