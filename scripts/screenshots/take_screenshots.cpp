// Takes the README's screenshots of the real program under Xvfb (run through
// scripts/take-screenshots.sh). The pictures are taken with ImageMagick's
// `import -window root`, cropped to the main window and a margin around it.
//
// Usage: take_screenshots <program folder> <home folder> <output folder> <picture folder>
//                         <clip> <clip>
//          the main window with two clips in its list, and the progress window during the
//          conversion of the first one, its time left known
//        take_screenshots outcomes <program folder> <home folder> <output folder>
//                         <picture folder> <clip> <silent clip> <clip>
//          the list after the three were converted to MP3 (the silent one fails), with the
//          failed row's tooltip open

#include "platform/DesktopNotifier.h"
#include "platform/DesktopServices.h"
#include "platform/FileManager.h"
#include "shell/MainFormCommands.h"
#include "shell/ui/ClavenorApplication.h"
#include "shell/ui/ClavenorWiring.h"
#include "widgets/QtPorts.h"
#include "widgets/Skin.h"
#include "widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

using namespace clavenor;

namespace {

// Nothing is opened on the screenshot display.
class TNoDesktop : public IDesktopServices {
public:
    bool OpenWithDesktop(const std::string&) override { return true; }
    bool PowerOff() override { return true; }
};

// Nothing is sent to the screenshot display's desktop.
class TNoNotices : public IDesktopNotifier, public IFileManager {
public:
    void ShowJobProgress(double) override {}
    void EndJobProgress() override {}
    void Notify(const std::string&, const std::string&) override {}
    void ShowItem(const std::string&) override {}
};

// The end of the job's warning goes to the console: the picture shows the list.
class TPrintedMessages : public IMessageBoxPort {
public:
    void ShowMessageBox(const std::string& text, TMessageKind) override {
        std::printf("message: %s\n", text.c_str());
    }
};

// A plain desktop behind the windows, so that the shaped outline shows.
class TBackdrop : public QWidget {
public:
    TBackdrop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x5B, 0x6B, 0x80));
        g.setColorAt(1, QColor(0x2B, 0x33, 0x3F));
        p.fillRect(rect(), g);
    }
};

void Capture(const QString& file, const QRect& area) {
    const QString crop =
        QString("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    const int status =
        QProcess::execute("import", {"-window", "root", "-crop", crop, "+repage", file});
    std::printf("%s %s (import: %d)\n", qPrintable(file), qPrintable(crop), status);
}

QRect AreaAround(const TFrmMainForm& form) {
    return QRect(form.pos(), QSize(TFrmMainForm::kDesignWidth, TFrmMainForm::kDesignHeight))
        .adjusted(-24, -24, 24, 24);
}

int TakeConverting(TClavenorApplication& app, char** argv) {
    const QString pictures = QString::fromLocal8Bit(argv[4]);
    TQtMessageBox messageBox;
    TQtFolderBrowser folderBrowser;
    TQtApplicationPort application;
    TNoDesktop desktop;
    TNoNotices notifier;
    TNoMainFormCommands commands;
    TClavenorWiring wiring(argv[1], argv[2],
                           TWiringPorts{messageBox, messageBox, folderBrowser, desktop, notifier,
                                        notifier, application, commands});
    TFrmMainForm& form = wiring.MainForm();
    form.show();
    wiring.MainWindowModel().SetOutputFolder(argv[3]);
    wiring.MainWindowModel().SetShowOutputDirectory(true);
    wiring.Sources().Controller().DropFlow({argv[5], argv[6]});

    QTimer::singleShot(1500, [&] {
        Capture(pictures + "/main-window.png", AreaAround(form));
        QTimer::singleShot(0, [&] {
            // The job runs inside the click; the progress window is caught meanwhile, once
            // the job has run long enough for its time left to be known.
            QTimer::singleShot(5000,
                               [&] { Capture(pictures + "/converting.png", AreaAround(form)); });
            form.btnConvert->click();
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
    return app.exec();
}

int TakeOutcomes(TClavenorApplication& app, char** argv) {
    const QString pictures = QString::fromLocal8Bit(argv[5]);
    TPrintedMessages messages;
    TQtMessageBox questions;
    TQtFolderBrowser folderBrowser;
    TQtApplicationPort application;
    TNoDesktop desktop;
    TNoNotices notifier;
    TNoMainFormCommands commands;
    TClavenorWiring wiring(argv[2], argv[3],
                           TWiringPorts{messages, questions, folderBrowser, desktop, notifier,
                                        notifier, application, commands});
    TFrmMainForm& form = wiring.MainForm();
    KeepPlatformPositionInStep(form);
    form.show();
    wiring.MainWindowModel().SetOutputFolder(argv[4]);
    const int mp3 = form.cbbOutputFiletype->findText("MP3 Files (*.mp3)");
    form.cbbOutputFiletype->setCurrentIndex(mp3);
    emit form.cbbOutputFiletype->activated(mp3);
    wiring.Sources().Controller().DropFlow({argv[6], argv[7], argv[8]});

    QTimer::singleShot(1000, [&] {
        form.btnConvert->click(); // returns once the job has ended
        // Once the windows have settled after the job (activation and focus hide a tooltip),
        // the pointer rests on the failed row's name and the grid is asked for its tooltip as
        // a hover asks for it.
        QTimer::singleShot(1000, [&] {
            TSourceFileGrid& grid = wiring.Sources().Grid();
            const QModelIndex failed =
                wiring.Sources().Model().index(1, TSourceFileGridModel::colSourceFileName);
            // On the name, just after the mark: the tooltip leaves the marks below it seen.
            const QRect cell = grid.visualRect(failed);
            const QPoint at(cell.left() + 44, cell.center().y());
            QCursor::setPos(grid.viewport()->mapToGlobal(at));
            // The pointer's own move comes first; a move after the tooltip would hide it.
            QTimer::singleShot(500, [&, at] {
                QHelpEvent hover(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
                QApplication::sendEvent(grid.viewport(), &hover);
                QTimer::singleShot(700, [&] {
                    // A little wider on the right, where the tooltip's end lies.
                    Capture(pictures + "/outcomes.png", AreaAround(form).adjusted(0, 0, 48, 0));
                    app.quit();
                });
            });
        });
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    TClavenorApplication app(argc, argv);
    const bool outcomes = argc == 9 && std::string(argv[1]) == "outcomes";
    if (argc != 7 && !outcomes) {
        std::fprintf(stderr, "usage: take_screenshots <program> <home> <output> <pictures> "
                             "<clip> <clip>\n"
                             "       take_screenshots outcomes <program> <home> <output> "
                             "<pictures> <clip> <silent clip> <clip>\n");
        return 2;
    }
    app.setStyle(QStyleFactory::create("Fusion"));
    TBackdrop backdrop;
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
    return outcomes ? TakeOutcomes(app, argv) : TakeConverting(app, argv);
}
