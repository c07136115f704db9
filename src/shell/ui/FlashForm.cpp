/*
 * Runs the start-up inside a modal, borderless dialog while TSplashSequence decides when the
 * dialog may close. Showing the dialog starts the elapsed clock and both timers. Timer1's deciding
 * tick runs the start-up and reports how long it took. Each Timer2 tick reports the elapsed time.
 * Both paths end in CloseWhenDone, the only place that lets the window close.
 */
#include "shell/ui/FlashForm.h"

#include "sidelibs/SideLibraries.h"
#include "widgets/Skin.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace clavenor {

TFrmFlashForm::TFrmFlashForm(std::function<void()> runStartup, QWidget* owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint),
      RunStartup(std::move(runStartup)) {
    setObjectName("FrmFlashForm");
    setWindowTitle(QGuiApplication::applicationName());
    setModal(true);
    ApplySkinPalette(*this);
    resize(kDefaultWidth, kDefaultHeight);

    ImgFlash = new QLabel(this);
    ImgFlash->setObjectName("ImgFlash");
    ImgFlash->move(0, 0);
    ImgFlash->resize(size());
    ImgFlash->setAlignment(Qt::AlignCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TSplashSequence::kTimer1Milliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Precise: a tick never comes before its second, so two ticks are two seconds.
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(TSplashSequence::kTimer2Milliseconds);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

// Empty or oversized bytes are refused before decoding. On success the window takes the picture's
// exact size, so a 400×250 JPEG makes a 400×250 window.
bool TFrmFlashForm::SetPicture(const std::vector<unsigned char>& jpeg) {
    QImage image;
    if (jpeg.empty() || jpeg.size() > kMaxSplashPictureBytes ||
        !image.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG") || image.isNull())
        return false;
    ImgFlash->setText({});
    ImgFlash->setPixmap(QPixmap::fromImage(image));
    ImgFlash->setGeometry(0, 0, image.width(), image.height());
    resize(image.size());
    return true;
}

// The picture is cleared first, and the label takes the window's current rectangle: 353×190 when
// no picture was set.
void TFrmFlashForm::SetText(const QString& text) {
    ImgFlash->setPixmap({});
    ImgFlash->setFont(SkinFont(30, true));
    QPalette p = ImgFlash->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    ImgFlash->setPalette(p);
    ImgFlash->setText(text);
    ImgFlash->setGeometry(rect());
}

void TFrmFlashForm::CentreOnDesktop() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmFlashForm::showEvent(QShowEvent* event) {
    CentreOnDesktop();
    QDialog::showEvent(event);
    // Once Timer2 runs or the start-up has begun, another show event neither restarts the sequence
    // nor resets the clock.
    if (!Timer2->isActive() && !Sequence_.StartupStarted()) {
        Sequence_.Shown();
        SinceShown.start();
        Timer1->start();
        Timer2->start();
    }
}

void TFrmFlashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), SkinBackgroundColour());
}

void TFrmFlashForm::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog: the splash goes only when the start-up is done.
    event->ignore();
}

void TFrmFlashForm::closeEvent(QCloseEvent* event) {
    if (Closing)
        event->accept();
    else
        event->ignore();
}

void TFrmFlashForm::Timer1Timer() {
    if (!Sequence_.Timer1Tick())
        return;
    // Timer1 is stopped before the start-up runs, so a message box's nested event loop inside it
    // cannot deliver a second tick and start it twice.
    Timer1->stop();
    if (RunStartup)
        RunStartup();
    Sequence_.StartupReturned(SinceShown.elapsed());
    CloseWhenDone();
}

void TFrmFlashForm::Timer2Timer() {
    Sequence_.Timer2Tick(SinceShown.elapsed());
    CloseWhenDone();
}

void TFrmFlashForm::CloseWhenDone() {
    if (!Sequence_.ShouldClose() || Closing)
        return;
    // Once Closing is set, later ticks of either timer return at once, and closeEvent lets the
    // window go.
    Closing = true;
    Timer2->stop();
    accept();
}

void ShowSplash(ISideLibraries& libraries, const std::function<void()>& runStartup,
                const QString& productName) {
    TFrmFlashForm splash(runStartup);
    if (!splash.SetPicture(libraries.ReadSplashPicture())) {
        // Without its picture the splash names the product: Res.so's name when it has one.
        const TResStrings strings = libraries.ReadResStrings();
        // An absent or empty name falls back to productName.
        const std::string name = strings[1].value_or("");
        splash.SetText(name.empty() ? productName : QString::fromStdString(name));
    }
    // exec blocks in the dialog's own event loop until CloseWhenDone accepts, so this returns only
    // after the start-up has returned.
    splash.exec();
}

} // namespace clavenor
