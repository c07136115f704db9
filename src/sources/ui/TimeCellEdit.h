#pragma once
// The in-place editor of the start and end time columns: two digits each for hours, minutes
// and seconds ("hh:mm:ss"; hours may pass 24). Up and Down change the field under the
// cursor (wrapping: hours 00-99, minutes and seconds 00-59); the text is kept as shown, so a
// field left without digits reaches the list as it stands ("0_:12:00").

#include <QLineEdit>

namespace clavenor {

class TTimeCellEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit TTimeCellEdit(QWidget* parent = nullptr);

    // The time as stored in the list: always eight characters.
    QString TimeText() const { return displayText(); }
    void SetTimeText(const QString& text);
    // True when every one of the six places holds a digit.
    bool IsComplete() const { return hasAcceptableInput(); }

signals:
    // The user changed the value, by typing or with Up and Down.
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StepField(int delta);
};

} // namespace clavenor
