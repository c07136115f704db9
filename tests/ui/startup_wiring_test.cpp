// The start-up as the program wires it, with the real Res.so and Form.so in a program folder
// of the test's own and the process in another current folder: the splash stays up at least
// two seconds and until the start-up returned, the caption and the title read the product
// name and the version; a missing library is named and ends the program after the start-up;
// F1 and the buttons open the help page, the home page and the e-mail through the desktop;
// the about box comes from Form.so.

#include "shell/ui/ClavenorWiring.h"
#include "shell/ui/FlashForm.h"
#include "shell/ui/StartupWiring.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/TempFolder.h"
#include "support/UiFakes.h"
#include "support/UiHelpers.h"
#include "widgets/Skin.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

const std::string kBuiltProgram = CLAVENOR_BUILT_PROGRAM_DIR;
const std::string kTestLibraries = CLAVENOR_TEST_SIDELIBS_DIR;
const std::string kProbe = CLAVENOR_VERSION_PROBE; // carries 2.10.3.0

using TClock = std::chrono::steady_clock;

// What the test saw of the splash: when it was shown and hidden, its size and what it showed.
class TSplashWatch : public QObject {
public:
    TSplashWatch() { qApp->installEventFilter(this); }
    ~TSplashWatch() override { qApp->removeEventFilter(this); }

    std::optional<TClock::time_point> ShownAt, HiddenAt;
    QSize Size;
    bool HadPicture = false;
    QString Text;
    int Ticks = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* splash = dynamic_cast<TFrmFlashForm*>(watched);
        if (!splash)
            return false;
        if (event->type() == QEvent::Show && !ShownAt) {
            ShownAt = TClock::now();
            Size = splash->size();
            HadPicture = !splash->ImgFlash->pixmap().isNull();
            Text = splash->ImgFlash->text();
        }
        if (event->type() == QEvent::Hide && !HiddenAt) {
            HiddenAt = TClock::now();
            Ticks = splash->Sequence().Ticks();
        }
        return false;
    }
};

class StartupWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(Program.Path() + "Config");
        Before = fs::current_path();
        fs::current_path(Elsewhere.Path());
    }
    void TearDown() override {
        Wiring.reset();
        Startup.reset();
        fs::current_path(Before);
    }

    void Put(const std::string& from, const char* name) {
        fs::copy_file(from, Program.Path() + name, fs::copy_options::overwrite_existing);
    }
    void PutBoth() {
        Put(kBuiltProgram + "Res.so", "Res.so");
        Put(kBuiltProgram + "Form.so", "Form.so");
    }

    // The program's wiring over the test's program folder, with the start-up attached.
    TFrmMainForm& Make() {
        Startup = std::make_unique<TStartupWiring>(Program.Path(), kProbe, Messages, Desktop,
                                                   Events, [this] { ++EndRequests; });
        Wiring = std::make_unique<TClavenorWiring>(Program.Path(), Home.Path(),
                                                   TWiringPorts{Messages, Questions, Browser,
                                                                Desktop, Notifier, FileManager,
                                                                Application, Startup->Commands()});
        Startup->Attach(Wiring->MainForm());
        return Wiring->MainForm();
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : Messages.Shown)
            texts.push_back(shown.first);
        return texts;
    }

    TempFolder Program;
    TempFolder Elsewhere;
    TempFolder Home;
    fs::path Before;
    TRecordingMessageBox Messages;
    TScriptedQuestions Questions;
    TScriptedFolderBrowser Browser;
    TFakeDesktopServices Desktop;
    TFakeDesktopNotifier Notifier;
    TFakeFileManager FileManager;
    TRecordingApplication Application;
    TQtPendingEvents Events;
    int EndRequests = 0;
    std::unique_ptr<TStartupWiring> Startup;
    std::unique_ptr<TClavenorWiring> Wiring;
};

} // namespace

TEST_F(StartupWiringTest, BothLibrariesPresentTheSplashStaysTwoSecondsAndTheCaptionReads) {
    PutBoth();
    TFrmMainForm& form = Make();
    TSplashWatch splash;
    form.show(); // the show handler returns once the splash has closed
    ASSERT_TRUE(splash.ShownAt && splash.HiddenAt);
    EXPECT_GE(*splash.HiddenAt - *splash.ShownAt, std::chrono::milliseconds(2000));
    EXPECT_GE(splash.Ticks, 2);
    // Res.so's picture, the splash sized to it.
    EXPECT_TRUE(splash.HadPicture);
    EXPECT_EQ(splash.Size, QSize(480, 270));

    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(EndRequests, 0);
    EXPECT_EQ(form.windowTitle(), "Clavenor 2.10");
    EXPECT_EQ(form.lblTitle->text(), "Clavenor 2.10");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.testAttribute(Qt::WA_DontShowOnScreen));
    // The rest of the show work followed the splash: the settings controls are filled.
    EXPECT_GT(form.cbbOutputFiletype->count(), 0);
    const TRecSoftInfo& info = Startup->Startup().RecSoftInfo();
    EXPECT_EQ(info.ProgramFolder, Program.Path());
    EXPECT_EQ(info.ProductName, "Clavenor");
    form.close();
}

TEST_F(StartupWiringTest, AMissingLibraryIsNamedAndTheProgramEndsAfterTheStartup) {
    struct Case {
        bool Form;
        bool Res;
        std::vector<std::string> Messages;
    };
    const std::string form = "'Form.so' is not found. Please reinstall this program.";
    const std::string res = "'Res.so' is not found. Please reinstall this program.";
    const Case cases[] = {{false, true, {form}}, {false, false, {form, res}}};
    for (const Case& c : cases) {
        fs::remove(Program.Path() + "Res.so");
        fs::remove(Program.Path() + "Form.so");
        if (c.Form)
            Put(kBuiltProgram + "Form.so", "Form.so");
        if (c.Res)
            Put(kBuiltProgram + "Res.so", "Res.so");
        Messages.Shown.clear();
        EndRequests = 0;
        TFrmMainForm& window = Make();
        TSplashWatch splash;
        window.show();
        EXPECT_EQ(MessageTexts(), c.Messages);
        EXPECT_EQ(EndRequests, 1);
        // The window is not put to use: never on the screen, its settings never loaded.
        EXPECT_TRUE(window.testAttribute(Qt::WA_DontShowOnScreen));
        EXPECT_EQ(window.cbbOutputFiletype->count(), 0);
        // Without Res.so the splash names the product instead of showing its picture.
        EXPECT_EQ(splash.HadPicture, c.Res);
        if (!c.Res) {
            EXPECT_EQ(splash.Text, "Clavenor");
            EXPECT_EQ(splash.Size,
                      QSize(TFrmFlashForm::kDefaultWidth, TFrmFlashForm::kDefaultHeight));
        }
        Wiring.reset();
        Startup.reset();
    }
}

TEST_F(StartupWiringTest, AResWithoutAPictureAndWithOverLongTextsStartsWithTheProductName) {
    Put(kTestLibraries + "OddRes.so", "Res.so");
    Put(kBuiltProgram + "Form.so", "Form.so");
    TFrmMainForm& form = Make();
    TSplashWatch splash;
    form.show();
    EXPECT_FALSE(splash.HadPicture);
    EXPECT_EQ(splash.Text, "Odd Product");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(form.windowTitle(), "Odd Product 2.10");
    EXPECT_EQ(Startup->Startup().RecSoftInfo().InfoText0, std::string(253, 'x'));
    form.close();
}

TEST_F(StartupWiringTest, HelpHomePageAndEmailOpenThroughTheDesktopWhateverTheCurrentFolder) {
    PutBoth();
    TFrmMainForm& form = Make();
    form.show();
    const std::string help = Program.Path() + "Help.html";
    const std::string homePage = *TSideLibraries(Program.Path()).ReadResStrings()[4];
    const std::string email = *TSideLibraries(Program.Path()).ReadResStrings()[5];

    // F1, with and without modifiers, and the Help button.
    for (Qt::KeyboardModifiers modifiers :
         {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, modifiers);
        QApplication::sendEvent(&form, &press);
    }
    form.btnHelp->click();
    form.btnHomePage->click();
    form.btnEMail->click();
    EXPECT_EQ(Desktop.Opened,
              (std::vector<std::string>{help, help, help, help, homePage, "mailto:" + email}));
    form.close();
}

TEST_F(StartupWiringTest, TheAboutBoxComesFromFormWithTheProductRecord) {
    PutBoth();
    TFrmMainForm& form = Make();
    form.show();
    QString caption, version, homePage;
    bool modal = false;
    bool ownedByTheWindow = false;
    QTimer::singleShot(0, [&] {
        WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName() != "FrmAboutForm")
            return;
        caption = box->windowTitle();
        modal = box->isModal();
        ownedByTheWindow = box->parentWidget() == &form;
        version = LabelText(*box, "lblVersion");
        homePage = LabelText(*box, "lblHomePage");
        if (auto* ok = box->findChild<QPushButton*>("btnOK"))
            ok->click();
    });
    form.btnAbout->click(); // returns when the box has closed
    EXPECT_EQ(caption, "About Clavenor");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(ownedByTheWindow);
    EXPECT_EQ(version, "Version 2.10 (2.10.3.0)");
    EXPECT_TRUE(homePage.startsWith("Home page: https://")) << homePage.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Without Form.so the button does nothing, and says nothing.
    fs::remove(Program.Path() + "Form.so");
    form.btnAbout->click();
    EXPECT_TRUE(Messages.Shown.empty());
    form.close();
}
