/*
 * A one-line time editor for the start and end cells that takes six digits through an input mask,
 * lets Up and Down step the hours, minutes or seconds pair under the cursor with wrap-around, and
 * emits valueChanged for both typed edits and steps.
 */
#include "sources/ui/TimeCellEdit.h"

#include <QKeyEvent>

namespace clavenor {

TTimeCellEdit::TTimeCellEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName("dxtrlTimeEditor");
    // Each 9 demands a digit; a place still empty shows as '_' and stays in the text.
    setInputMask("99:99:99;_");
    setFrame(false);
    connect(this, &QLineEdit::textEdited, this, [this] { emit valueChanged(); });
}

void TTimeCellEdit::SetTimeText(const QString& text) {
    setText(text);
    setCursorPosition(0);
}

void TTimeCellEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        StepField(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The field is the pair of digits the cursor stands in or right after.
void TTimeCellEdit::StepField(int delta) {
    const int cursor = cursorPosition();
    // Cursor 0 to 2 picks hours, 3 to 5 minutes, 6 to 8 seconds; the end position 8 gives 8 / 3 =
    // 2.
    const int field = std::min(cursor / 3, 2);
    const int start = field * 3;
    QString text = displayText();
    const QString pair = text.mid(start, 2);
    bool number = false;
    int value = pair.toInt(&number);
    // A half-typed pair such as "0_" fails toInt and steps from 0.
    if (!number)
        value = 0;
    const int range = field == 0 ? 100 : 60;
    // Adding range keeps negatives in bounds: seconds 00 with Down gives (-1 % 60 + 60) % 60 = 59;
    // hours 99 with Up gives 0.
    value = ((value + delta) % range + range) % range;
    text.replace(start, 2, QString::number(value).rightJustified(2, '0'));
    setText(text);
    // setText moves the cursor to the end, so the old place is put back to keep stepping the same
    // field.
    setCursorPosition(cursor);
    emit valueChanged();
}

} // namespace clavenor
