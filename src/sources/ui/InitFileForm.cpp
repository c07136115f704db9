/*
 * Shows a small modal, frameless box with a spinning sign while a list of paths is handed to an
 * add-files callback. SetFileList must come before ShowModal, which stores the callback and runs
 * the dialog's own event loop. Showing the box starts two timers: a one-second timer that turns
 * the sign after the text, and a 300 ms timer that fires once, runs the callback on the stored
 * paths, closes the box and only then reports any failure. Escape and window-manager closes cannot
 * end it early, and every way out stops both timers.
 */
#include "sources/ui/InitFileForm.h"

#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace clavenor {

namespace {
constexpr const char* kInfoText = "Installing File...";
}

TFrmInitFileForm::TFrmInitFileForm(IGeneralErrorDisplay& errors, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), errors_(errors),
      lblInfo_(new QLabel(QString::fromLatin1(kInfoText), this)), timer1_(new QTimer(this)),
      timer2_(new QTimer(this)) {
    setObjectName(QStringLiteral("FrmInitFileForm"));
    setModal(true);
    setFixedSize(273, 45);

    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignCenter);
    QFont bold = lblInfo_->font();
    bold.setBold(true);
    lblInfo_->setFont(bold);
    QPalette white = lblInfo_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblInfo_->setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblInfo_);

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(300);
    connect(timer1_, &QTimer::timeout, this, &TFrmInitFileForm::Timer1Timer);
    connect(timer2_, &QTimer::timeout, this, &TFrmInitFileForm::Timer2Timer);
}

void TFrmInitFileForm::SetFileList(const std::vector<std::string>& paths) {
    fileList_ = paths;
}

void TFrmInitFileForm::ShowModal(const TAddFiles& addFiles) {
    SetAddFilesHandler(addFiles);
    exec();
}

void TFrmInitFileForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget())
        CentreOn(*this, *owner->window());
    FormShow();
}

void TFrmInitFileForm::FormShow() {
    // Each showing starts again at phase 1, so the first tick shows the second sign: phase_ goes 1
    // -> 2 and signs[1] is "/".
    phase_ = 1;
    lblInfo_->setText(QString::fromLatin1(kInfoText));
    timer1_->start();
    timer2_->start();
}

void TFrmInitFileForm::Timer1Timer() {
    // phase_ runs 1, 2, 3, 4 and back to 1, so signs[phase_ - 1] always indexes 0 to 3.
    phase_ = phase_ >= 4 ? 1 : phase_ + 1;
    static const char* const signs[] = {"|", "/", "-", "\\"};
    lblInfo_->setText(QString::fromLatin1(kInfoText) + QStringLiteral("  ") +
                      QString::fromLatin1(signs[phase_ - 1]));
}

void TFrmInitFileForm::Timer2Timer() {
    // Stopping first makes the adding run once per showing; from here on closeEvent sees the timer
    // inactive and lets a close through.
    timer2_->stop();
    std::string failure;
    bool failed = false;
    // Any exception from the callback is kept rather than let out of the timer slot, so the box
    // still closes.
    try {
        if (addFiles_)
            addFiles_(fileList_);
    } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
    } catch (...) {
        failed = true;
        failure = "Unknown error";
    }
    // The box is closed before the message is shown, so the error never appears on top of the
    // spinning text.
    accept();
    if (failed)
        errors_.ShowError(failure);
}

void TFrmInitFileForm::done(int result) {
    // Both timers stop on every way out of exec, accept or reject, so no tick reaches a closed
    // box.
    timer1_->stop();
    timer2_->stop();
    QDialog::done(result);
}

// The window closes itself; Escape does not cut the adding short.
void TFrmInitFileForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Nor does a close asked for by the window manager: until the files are added, closing would
// drop them without a word.
void TFrmInitFileForm::closeEvent(QCloseEvent* event) {
    // While the adding has not started yet, a close is refused.
    if (timer2_->isActive()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The background: a dark stretched fill behind the white text.
void TFrmInitFileForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0x5a, 0x4e, 0x49));
    fill.setColorAt(1, QColor(0x3d, 0x41, 0x4d));
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace clavenor
