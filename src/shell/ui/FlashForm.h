#pragma once
// The splash window TFrmFlashForm and ShowSplash: a borderless window centred on the desktop
// that shows Res.so's splash picture (or, without one, the product name) while the start-up
// runs inside it. It stays up at least two seconds and until the start-up has returned;
// its event loop runs all the while, so message boxes of the start-up and other timers are
// served.

#include "shell/SplashSequence.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <vector>

class QLabel;
class QTimer;

namespace clavenor {

class ISideLibraries;

class TFrmFlashForm : public QDialog {
    Q_OBJECT
public:
    // The window's size until a picture sizes it.
    static constexpr int kDefaultWidth = 353;
    static constexpr int kDefaultHeight = 190;

    // runStartup runs on Timer1's first tick. owner may be null.
    explicit TFrmFlashForm(std::function<void()> runStartup, QWidget* owner = nullptr);

    // Shows jpeg (the bytes of a JPEG picture) at 0,0 and sizes the window to it; false, and
    // the window keeps its size, when the bytes are no picture.
    bool SetPicture(const std::vector<unsigned char>& jpeg);
    // Shows text, centred, in place of a picture.
    void SetText(const QString& text);

    QLabel* ImgFlash = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    const TSplashSequence& Sequence() const { return Sequence_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();
    void Timer2Timer();
    void CloseWhenDone();
    void CentreOnDesktop();

    std::function<void()> RunStartup;
    TSplashSequence Sequence_;
    QElapsedTimer SinceShown;
    bool Closing = false;
};

// Shows the splash with Res.so's picture (libraries), runs runStartup inside it and returns
// when it has closed. Without a usable picture the splash shows productName.
void ShowSplash(ISideLibraries& libraries, const std::function<void()>& runStartup,
                const QString& productName = "Clavenor");

} // namespace clavenor
