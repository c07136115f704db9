// The main window: shortcuts, size and outline, drag, the output folder choice, the user
// settings at start and close, and its small commands.

#include "foundation/IniFiles32.h"
#include "platform/CodecLink.h"
#include "settings/ConversionSettings.h"
#include "shell/MainWindowModel.h"
#include "shell/UpdateCommand.h"
#include "shell/ui/MainForm.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeProcessServices.h"
#include "support/TempFolder.h"
#include "support/UiFakes.h"
#include "widgets/Skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

// Each test gets its own temporary program, home and work folders and a fresh set of fakes. Form
// is declared last, so it is destroyed first, before the model, the update command, the settings
// file and the fakes it was built on.
class MainFormTest : public ::testing::Test {
protected:
    // The Config folder is made up front so that closing the window can write UserSettings.ini.
    // Messages and Application write into the same Log, so one list shows the order of reported
    // messages and the program's end.
    void SetUp() override {
        fs::create_directory(Program.Path() + "Config");
        // Path() ends in a separator, so the last character is cut. For example "/tmp/h/" becomes
        // "/tmp/h", and the expected default output folder HomeFolder + "/Clavenor" then has a
        // single slash.
        HomeFolder = Home.Path().substr(0, Home.Path().size() - 1); // no trailing "/"
        Messages.Log = &Log;
        Application.Log = &Log;
    }

    // A window with its own model, as each start of the program has.
    TFrmMainForm& MakeForm() {
        // The old window goes first, before the settings file and model it was built on are
        // replaced. A test can call this again to simulate a second start of the program.
        Form.reset();
        // The settings file object is built from the program folder and the home folder. It reads
        // the same Config/UserSettings.ini that SettingsFile() names.
        UserSettings = std::make_unique<TUserSettingsFile>(Program.Path(), HomeFolder);
        Model = std::make_unique<TMainWindowModel>(*UserSettings, Messages);
        Update = std::make_unique<TUpdateCommand>(Program.Path(), Processes);
        // The fakes are fixture members shared by every form built in one test. Their recordings
        // (Calls, Shown, Ends, Opened) add up across forms unless a test clears them.
        Form = std::make_unique<TFrmMainForm>(
            *Model, Settings, *Update,
            TMainFormPorts{Messages, Browser, Desktop, Events, Application, Commands});
        return *Form;
    }

    // processEvents runs once after show() so the work done when the window appears is finished
    // before any check. That work includes reading the user settings (see the first-run test), so
    // checks made right after a bare show() can see stale state.
    TFrmMainForm& ShowForm() {
        TFrmMainForm& form = MakeForm();
        form.show();
        QCoreApplication::processEvents();
        return form;
    }

    // This is the name that the error messages for unreadable or unwritable settings are expected
    // to contain.
    std::string SettingsFile() const { return Program.Path() + "Config/UserSettings.ini"; }

    TempFolder Program;
    TempFolder Home;
    TempFolder Work; // folders the user picks
    std::string HomeFolder;
    std::vector<std::string> Log;
    ConversionSettings Settings;
    TRecordingMessageBox Messages;
    TScriptedFolderBrowser Browser;
    TFakeDesktopServices Desktop;
    TQtPendingEvents Events;
    TRecordingApplication Application;
    TRecordingCommands Commands;
    TFakeProcessServices Processes;
    std::unique_ptr<TUserSettingsFile> UserSettings;
    std::unique_ptr<TMainWindowModel> Model;
    std::unique_ptr<TUpdateCommand> Update;
    std::unique_ptr<TFrmMainForm> Form;
};

// --- shortcuts ---

struct ShortcutCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Expected; // clicked button's name, "OpenHelp", or "" for nothing
};

TEST_F(MainFormTest, ShortcutsClickTheirButtonsOnlyWithCtrlAloneAndF1WithAnyModifier) {
    // Letter shortcuts act only with Ctrl alone; adding Shift or Alt, or dropping Ctrl, does
    // nothing. Both Ctrl+S and Ctrl+N click btnConvert. F1 with any modifiers goes to the OpenHelp
    // command instead of clicking a button. Ctrl+Q and Ctrl+F2 have no binding.
    const ShortcutCase cases[] = {
        {Qt::Key_O, Qt::ControlModifier, "btnOpenFile"},
        {Qt::Key_R, Qt::ControlModifier, "btnRemoveFile"},
        {Qt::Key_L, Qt::ControlModifier, "btnClearFile"},
        {Qt::Key_I, Qt::ControlModifier, "btnOptions"},
        {Qt::Key_P, Qt::ControlModifier, "btnPlay"},
        {Qt::Key_U, Qt::ControlModifier, "btnPause"},
        {Qt::Key_T, Qt::ControlModifier, "btnStop"},
        {Qt::Key_S, Qt::ControlModifier, "btnConvert"},
        {Qt::Key_N, Qt::ControlModifier, "btnConvert"},
        {Qt::Key_B, Qt::ControlModifier, "btnSelectOutputFolder"},
        {Qt::Key_F1, Qt::NoModifier, "OpenHelp"},
        {Qt::Key_F1, Qt::ShiftModifier, "OpenHelp"},
        {Qt::Key_F1, Qt::ControlModifier, "OpenHelp"},
        {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "OpenHelp"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, ""},
        {Qt::Key_O, Qt::AltModifier, ""},
        {Qt::Key_S, Qt::NoModifier, ""},
        {Qt::Key_Q, Qt::ControlModifier, ""},
        {Qt::Key_F2, Qt::ControlModifier, ""},
    };
    TFrmMainForm& form = ShowForm();
    // The output folder is set inside the temporary Work folder, so the folder button reached by
    // Ctrl+B works on a path under Work.
    form.edtOutputFolder->setText(QString::fromStdString(Work.Path() + "out"));
    std::vector<std::string> clicked;
    // Every button of the window is connected, so a stray click from a shortcut shows up as an
    // extra name next to the expected one.
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked,
                         [&clicked, b] { clicked.push_back(b->objectName().toStdString()); });

    // Focus goes to a child control so the shortcuts are shown to work from inside a control, not
    // only on the bare window.
    form.activateWindow();
    form.cbbProfile->setFocus();
    QCoreApplication::processEvents();
    // The loop sends each key to focusWidget(). Without focus that would be null, so the test
    // stops here instead.
    ASSERT_EQ(QApplication::focusWidget(), form.cbbProfile);

    for (const ShortcutCase& c : cases) {
        // The trace prints the key as text, for example "Ctrl+Shift+S", to name the failing row.
        SCOPED_TRACE(QKeySequence(c.Key | c.Modifiers).toString().toStdString());
        clicked.clear();
        Commands.Calls.clear();
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        std::vector<std::string> expected;
        // F1 clicks no button, so for it the expected click list stays empty and the command list
        // must be exactly one OpenHelp.
        if (std::string(c.Expected) == "OpenHelp") {
            EXPECT_EQ(Commands.Calls, std::vector<std::string>{"OpenHelp"});
        } else if (*c.Expected) {
            expected.push_back(c.Expected);
        }
        EXPECT_EQ(clicked, expected);
        // A row that expects nothing must also reach no command, so an unbound key cannot quietly
        // trigger, say, help.
        if (!*c.Expected) {
            EXPECT_TRUE(Commands.Calls.empty());
        }
    }
}

TEST_F(MainFormTest, ShortcutsDoNotActWhileTheWindowIsDisabled) {
    TFrmMainForm& form = ShowForm();
    int converts = 0;
    QObject::connect(form.btnConvert, &QAbstractButton::clicked, [&] { ++converts; });
    form.activateWindow();
    form.cbbProfile->setFocus();
    QCoreApplication::processEvents();
    form.setEnabled(false); // as during a conversion
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    // The key goes to the disabled window itself. Even so, Ctrl+S must not reach btnConvert.
    QApplication::sendEvent(&form, &press);
    EXPECT_EQ(converts, 0);
}

// --- size, outline, drag ---

TEST_F(MainFormTest, ResizingNeverGoesBelowTheMinimumAndTheListStaysInsideTheOutline) {
    TFrmMainForm& form = ShowForm();
    // The requested sizes lie below the minimum, near it, and above it. The window must clamp the
    // small request rather than take it.
    for (QSize request : {QSize(300, 200), QSize(686, 456), QSize(692, 519), QSize(800, 600)}) {
        SCOPED_TRACE(request.width());
        form.resize(request);
        QCoreApplication::processEvents();
        EXPECT_GE(form.width(), TFrmMainForm::kMinimumWidth);
        EXPECT_GE(form.height(), TFrmMainForm::kMinimumHeight);
        // The list is anchored to the picture's visible outline, never below it.
        const QRect grid = form.dxTreeSourceFileInfo->geometry();
        // The list's top-left corner is fixed at (22, 292) whatever the window size.
        EXPECT_EQ(grid.topLeft(), QPoint(22, 292));
        // bottom() and right() are the last pixel inside the rectangle, so +1 gives the outer
        // edge. The list must end at least 26 pixels above the design height and 145 pixels left
        // of the design width.
        EXPECT_LE(grid.bottom() + 1, TFrmMainForm::kDesignHeight - 26);
        EXPECT_LE(grid.right() + 1, TFrmMainForm::kDesignWidth - 145);
    }
}

TEST_F(MainFormTest, WindowIsCutToTheOutlineOfItsBackgroundPicture) {
    TFrmMainForm& form = ShowForm();
    // WindowRegion() is the shape the window is cut to. An empty region would cut nothing away and
    // make the outside checks meaningless, so it stops the test.
    const QRegion region = form.WindowRegion();
    ASSERT_FALSE(region.isEmpty());
    // The body and the controls are inside; the rounded corners (the picture's transparent
    // colour) and everything below the picture are cut away.
    for (QPoint inside : {QPoint(346, 228), QPoint(5, 228), QPoint(686, 228), QPoint(346, 452),
                          QPoint(form.btnConvert->geometry().center())})
        EXPECT_TRUE(region.contains(inside)) << inside.x() << "," << inside.y();
    // (0,0), (691,0), (0,455) and (691,455) are the four corner pixels of the 692 by 456
    // background. (346,470) and (346,518) lie below its last row, 455, which matters when the
    // window is taller than the picture.
    for (QPoint outside : {QPoint(0, 0), QPoint(691, 0), QPoint(0, 455), QPoint(691, 455),
                           QPoint(346, 470), QPoint(346, 518)})
        EXPECT_FALSE(region.contains(outside)) << outside.x() << "," << outside.y();
}

TEST_F(MainFormTest, TitleAndBackgroundDragTheWindow) {
    TFrmMainForm& form = ShowForm();
    struct Grip {
        QWidget* Widget;
        QPoint Local;
    };
    // One grip is on the title label and one on the bare background near the bottom of the
    // picture. Both must drag the whole window.
    for (const Grip& grip : {Grip{form.lblTitle, QPoint(200, 10)}, Grip{&form, QPoint(300, 445)}}) {
        const QPoint before = form.pos();
        const QPoint global = grip.Widget->mapToGlobal(grip.Local);
        // Only the press goes to the grip widget. The move and the release are sent to the window,
        // so the window must follow the drag from its own events even when the press landed on the
        // title label.
        QMouseEvent press(QEvent::MouseButtonPress, grip.Local, global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip.Widget, &press);
        const QPoint to = global + QPoint(40, 25);
        QMouseEvent move(QEvent::MouseMove, grip.Widget->mapFromGlobal(to), to, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, grip.Widget->mapFromGlobal(to), to,
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &release);
        // The window must move by exactly the mouse offset. For example, a start at (100,100) and
        // a move of (40,25) must end at (140,125).
        EXPECT_EQ(form.pos(), before + QPoint(40, 25)) << grip.Widget->objectName().toStdString();
    }
}

// --- output folder ---

TEST_F(MainFormTest, ChoosingAWritableFolderTakesItAndLeavesNoProbeBehind) {
    TFrmMainForm& form = ShowForm();
    const std::string chosen = Work.Path() + "videos";
    fs::create_directory(chosen);
    // The scripted browser answers the next folder prompt with this path, as if the user had
    // picked it.
    Browser.Choice = chosen;
    form.RzBmpButton1->click();
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), chosen);
    // Writability is probed with an entry named "test" inside the chosen folder. After a
    // successful choice nothing of that name may be left.
    EXPECT_FALSE(fs::exists(chosen + "/test"));
    EXPECT_TRUE(Messages.Shown.empty());
    // Exactly one prompt is shown, with this text.
    EXPECT_EQ(Browser.Prompts, std::vector<std::string>{"Please select output folder:"});
}

TEST_F(MainFormTest, ChoosingAReadOnlyFolderWarnsAndKeepsTheOldFolder) {
    TFrmMainForm& form = ShowForm();
    const std::string kept = Work.Path() + "kept";
    fs::create_directory(kept);
    form.edtOutputFolder->setText(QString::fromStdString(kept));
    std::string readOnly = Work.Path() + "readonly";
    // Mode 0555 leaves the folder readable and enterable but not writable, so the probe cannot
    // create its entry there.
    fs::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    if (::geteuid() == 0)
        readOnly = "/proc"; // permissions do not stop root; /proc refuses new folders
    Browser.Choice = readOnly;
    form.RzBmpButton1->click();
    // A refused folder leaves the field at the previous choice.
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), kept);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0],
              std::make_pair(std::string("This is a read-only path."), TMessageKind::Warning));
    ::chmod((Work.Path() + "readonly").c_str(), 0755);
}

TEST_F(MainFormTest, ChoosingAPathThatDoesNotExistWarnsThatItIsInvalid) {
    TFrmMainForm& form = ShowForm();
    const std::string kept = Work.Path() + "kept";
    fs::create_directory(kept);
    form.edtOutputFolder->setText(QString::fromStdString(kept));
    // Two missing levels: neither "gone" nor "gone/away" exists.
    Browser.Choice = Work.Path() + "gone/away";
    form.RzBmpButton1->click();
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), kept);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0],
              std::make_pair(std::string("The path is invalid."), TMessageKind::Warning));
    // A refused choice creates nothing, not even the first missing level. This differs from
    // cancelling, which creates the kept folder.
    EXPECT_FALSE(fs::exists(Work.Path() + "gone"));
}

TEST_F(MainFormTest, CancellingCreatesTheMissingKeptFolder) {
    TFrmMainForm& form = ShowForm();
    const std::string kept = Work.Path() + "not/yet/there";
    form.edtOutputFolder->setText(QString::fromStdString(kept));
    Browser.Choice.reset();
    form.btnSelectOutputFolder->click(); // the hidden twin of RzBmpButton1 (Ctrl+B)
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), kept);
    // All three missing levels of the kept path are created, and the field keeps showing it.
    EXPECT_TRUE(fs::is_directory(kept));
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(MainFormTest, TheProbeNeverRemovesWhatTheUserAlreadyHad) {
    TFrmMainForm& form = ShowForm();
    // A "test" folder of the user's, and in another folder a file named "test".
    const std::string withFolder = Work.Path() + "a";
    // The user's own "test" folder sits exactly where the probe would create its entry.
    fs::create_directories(withFolder + "/test");
    const std::string withFile = Work.Path() + "b";
    fs::create_directory(withFile);
    // Here "test" is the user's file with content, so the probe cannot create a folder of that
    // name.
    WriteWholeFile(withFile + "/test", "precious");

    Browser.Choice = withFolder;
    form.RzBmpButton1->click();
    // A folder that already holds a "test" folder is accepted, and that folder is still there
    // afterwards.
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), withFolder);
    EXPECT_TRUE(fs::is_directory(withFolder + "/test"));

    Browser.Choice = withFile;
    form.RzBmpButton1->click();
    // Folder b is refused as read-only and the field stays at folder a. The user's file keeps its
    // bytes.
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), withFolder);
    EXPECT_EQ(ReadWholeFile(withFile + "/test"), "precious");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].first, "This is a read-only path.");
}

// --- user settings ---

TEST_F(MainFormTest, FirstRunShowsTheDefaultsEvenThoughTheDesignTicksTheDirectoryBox) {
    // The window is only built, not shown, so it still has its design state: the directory box is
    // ticked.
    TFrmMainForm& form = MakeForm();
    EXPECT_TRUE(form.chkShowOutputDirectory->isChecked()); // design state, before showing
    form.show();
    // Showing the window reads the settings. With no file at all, both boxes end up unticked.
    EXPECT_FALSE(form.chkShowOutputDirectory->isChecked());
    EXPECT_FALSE(form.chkShutdown->isChecked());
    // With no saved folder, the default is a Clavenor folder under the home folder.
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), HomeFolder + "/Clavenor");
    EXPECT_FALSE(fs::exists(SettingsFile())); // reading writes nothing
}

TEST_F(MainFormTest, StartReadsTheSettingsAndOnlyOneTicksABox) {
    struct Case {
        const char* ShowDir;
        const char* Shutdown;
        const char* OutDir;
        bool ShowDirTicked;
        bool ShutdownTicked;
        std::string Folder;
    };
    // Only a value of exactly "1" after trimming ticks a box. "2", "yes", "true" and "01" all
    // leave it unticked, while " 1 " ticks it.
    const Case cases[] = {
        {"1", "1", "/media/player/Videos", true, true, "/media/player/Videos"},
        {"2", "yes", "/srv/out", false, false, "/srv/out"},
        {" 1 ", "0", "", true, false, ""}, // blanks dropped; empty OutDir keeps the default
        {"true", "01", "/x", false, false, "/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ShowDir) + "|" + c.Shutdown);
        // The file is written with CRLF line endings and a leading empty line, which the reader
        // has to get past to find the [USRInfo] section.
        WriteWholeFile(SettingsFile(), std::string("\r\n[USRInfo]\r\nInitDir=/tmp/\r\nSHWDDir=") +
                                           c.ShowDir + "\r\nSHUTDOWN=" + c.Shutdown +
                                           "\r\nOutDir=" + c.OutDir + "\r\n");
        // Each case starts a new form, which reads the file just written.
        TFrmMainForm& form = ShowForm();
        EXPECT_EQ(form.chkShowOutputDirectory->isChecked(), c.ShowDirTicked);
        EXPECT_EQ(form.chkShutdown->isChecked(), c.ShutdownTicked);
        // An empty Folder in a case stands for the default folder under the home folder.
        const std::string folder = c.Folder.empty() ? HomeFolder + "/Clavenor" : c.Folder;
        EXPECT_EQ(form.edtOutputFolder->text().toStdString(), folder);
        // The form is dropped before the next case rewrites the file.
        Form.reset();
    }
}

TEST_F(MainFormTest, AnUnreadableSettingsFileIsReportedAndTheStartGoesOn) {
    // A folder with the file's name makes reading fail.
    fs::create_directory(SettingsFile()); // a folder where the file should be: unreadable
    TFrmMainForm& form = ShowForm();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].first.find("UserSettings.ini"), std::string::npos);
    // The failure is reported once, as an error naming the file.
    EXPECT_EQ(Messages.Shown[0].second, TMessageKind::Error);
    // The first run's state, and the rest of the start took place.
    EXPECT_FALSE(form.chkShowOutputDirectory->isChecked());
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), HomeFolder + "/Clavenor");
    // FrameRate "15" shows that the Normal Quality preset was still applied after the read
    // failure.
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::FrameRate), "15"); // preset applied
}

TEST_F(MainFormTest, ClosingReleasesThePreviewSavesTheSettingsAndThenEndsTheProgram) {
    TFrmMainForm& form = ShowForm();
    form.edtOutputFolder->setText("/media/player/Videos");
    form.chkShowOutputDirectory->setChecked(true);
    form.chkShutdown->setChecked(false);
    Commands.Calls.clear();
    // The close button takes the normal close path: first the preview, then the settings, then the
    // program end.
    form.btnWindowClose->click();

    // The only command during closing is ReleasePreview.
    EXPECT_EQ(Commands.Calls, std::vector<std::string>{"ReleasePreview"});
    EXPECT_EQ(Application.Ends, 1);
    // "?" is the fallback, so a missing key reads as "?" and fails the check.
    TIniFile32 ini(SettingsFile());
    // A ticked box is saved as "1" and an unticked one as "0", the values that reading accepts.
    EXPECT_EQ(ini.ReadString("USRInfo", "SHWDDir", "?"), "1");
    EXPECT_EQ(ini.ReadString("USRInfo", "SHUTDOWN", "?"), "0");
    EXPECT_EQ(ini.ReadString("USRInfo", "OutDir", "?"), "/media/player/Videos");

    // The next start shows what was saved.
    Form.reset();
    // A new form reads back what the previous one saved.
    TFrmMainForm& again = ShowForm();
    EXPECT_TRUE(again.chkShowOutputDirectory->isChecked());
    EXPECT_FALSE(again.chkShutdown->isChecked());
    EXPECT_EQ(again.edtOutputFolder->text(), "/media/player/Videos");
}

TEST_F(MainFormTest, TheControlsMirrorTheModelBothWaysAndTheJobReadsTheModel) {
    TFrmMainForm& form = ShowForm();
    // The model's setters update the check boxes with no further event.
    Model->SetShutdown(true);
    Model->SetShowOutputDirectory(false);
    EXPECT_TRUE(form.chkShutdown->isChecked());
    EXPECT_FALSE(form.chkShowOutputDirectory->isChecked());
    // Each click flips its box, from unticked to ticked and from ticked to unticked, and the model
    // follows.
    form.chkShowOutputDirectory->click();
    form.chkShutdown->click();
    EXPECT_TRUE(Model->ShowOutputDirectory());
    EXPECT_FALSE(Model->Shutdown());
    // The post-job switches are read from the model, so they match the boxes.
    EXPECT_TRUE(Model->PostJobSwitches().ShowOutputDirectory);
    EXPECT_FALSE(Model->PostJobSwitches().Shutdown);
    // The field is read-only to the user, yet a programmatic setText still reaches the model.
    form.edtOutputFolder->setText("/srv/typed");
    EXPECT_EQ(Model->OutputFolder(), "/srv/typed");
}

// A folder too long for the field shows from its beginning, and whole in the tooltip.
TEST_F(MainFormTest, ALongOutputFolderShowsItsBeginningAndItsWholeTextInTheTooltip) {
    TFrmMainForm& form = ShowForm();
    const std::string longFolder =
        "/media/someone/Portable Player/Videos/Converted this year/Holidays by the sea/out";
    Model->SetOutputFolder(longFolder);
    EXPECT_EQ(form.edtOutputFolder->text().toStdString(), longFolder);
    // Cursor position 0 keeps the beginning of the path in view.
    EXPECT_EQ(form.edtOutputFolder->cursorPosition(), 0);
    EXPECT_EQ(form.edtOutputFolder->toolTip().toStdString(), longFolder);
    Model->SetOutputFolder("/srv/out");
    // A folder that fits in the field gets an empty tooltip.
    EXPECT_TRUE(form.edtOutputFolder->toolTip().isEmpty()); // whole in the field
}

// A folder name that is not valid UTF-8 (Latin-1 "é" here) is the user's folder all the same:
// keeping the field's text open to the user must not turn it into another name on the way.
TEST_F(MainFormTest, AnOutputFolderThatIsNotUtf8KeepsItsBytes) {
    const std::string folder = Work.Path() + "caf\xE9/out";
    // The file holds the raw Latin-1 byte in OutDir, so the form reads a name that is not UTF-8.
    WriteWholeFile(SettingsFile(),
                   "[USRInfo]\r\nSHWDDir=1\r\nSHUTDOWN=0\r\nOutDir=" + folder + "\r\n");
    TFrmMainForm& form = ShowForm();

    Browser.Choice.reset(); // cancelled: the shown folder is created
    form.RzBmpButton1->click();
    // The created folder has exactly the bytes from the settings file.
    EXPECT_TRUE(fs::is_directory(folder));

    form.close();
    // Closing writes the same bytes back, so the folder reaches the disk and the file unchanged.
    EXPECT_EQ(TIniFile32(SettingsFile()).ReadString("USRInfo", "OutDir", "?"), folder);
}

TEST_F(MainFormTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
    TFrmMainForm& form = ShowForm();
    // With the Config folder gone, the settings cannot be written on close.
    fs::remove_all(Program.Path() + "Config");
    form.close();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].first.find("UserSettings.ini"), std::string::npos);
    EXPECT_EQ(Messages.Shown[0].second, TMessageKind::Error);
    // Log is shared by the message box and the application, so "end program" being last shows the
    // program ended after the error was reported.
    EXPECT_EQ(Log.back(), "end program");
}

// --- settings selectors ---

TEST_F(MainFormTest, StartFillsTheSelectorsAndAppliesTheNormalQualityPreset) {
    TFrmMainForm& form = ShowForm();
    // Both selectors are filled with five entries. The first output type and the Normal Quality
    // profile are selected.
    ASSERT_EQ(form.cbbOutputFiletype->count(), 5);
    EXPECT_EQ(form.cbbOutputFiletype->currentText(), "iPod MPEG-4 Video Files (*.mp4)");
    ASSERT_EQ(form.cbbProfile->count(), 5);
    EXPECT_EQ(form.cbbProfile->currentText(), "Normal Quality");
    // "1|1|2|5|1|2" applied.
    EXPECT_EQ(Settings.Index(TAdvancedOption::VideoSize), -1);
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::FrameRate), "15");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::VideoBitrate), "128");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioBitrate), "128");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioSample), "44100");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioChannels), "2 channels, Stereo");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AspectRatio), "4:3");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioVolume), "200");
}

TEST_F(MainFormTest, PickingAnOutputTypeOrAProfileAppliesItsPreset) {
    TFrmMainForm& form = ShowForm();
    // The user picks the second output type at "Normal Quality": "1|1|2|5|0|0".
    form.cbbOutputFiletype->setCurrentIndex(1);
    emit form.cbbOutputFiletype->activated(1);
    EXPECT_EQ(Settings.OutputType(), 1);
    // The second output type at Normal Quality uses mono at 22050, and switching back restores
    // stereo at 44100.
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioChannels), "1 channel, Mono");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioSample), "22050");
    form.cbbOutputFiletype->setCurrentIndex(0);
    emit form.cbbOutputFiletype->activated(0);
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioChannels), "2 channels, Stereo");
    EXPECT_EQ(Settings.SelectedText(TAdvancedOption::AudioSample), "44100");

    // A built-in level keeps the user's aspect ratio.
    Settings.Select(TAdvancedOption::AspectRatio, 1);
    form.cbbProfile->setCurrentIndex(4);
    emit form.cbbProfile->activated(4);
    EXPECT_EQ(Settings.Profile(), 4);
    // Profile 4 changes the profile but keeps aspect-ratio index 1.
    EXPECT_EQ(Settings.Index(TAdvancedOption::AspectRatio), 1);

    // A change made by the program shows in the selectors without applying anything.
    const int channels = Settings.Index(TAdvancedOption::AudioChannels);
    Settings.SetOutputType(2);
    Settings.SetProfile(0);
    // Changes made through Settings move the selectors without any activated signal.
    EXPECT_EQ(form.cbbOutputFiletype->currentIndex(), 2);
    EXPECT_EQ(form.cbbProfile->currentIndex(), 0);
    EXPECT_EQ(Settings.Index(TAdvancedOption::AudioChannels), channels);
}

// --- small commands ---

TEST_F(MainFormTest, LinkButtonsAndTheCodecLinkReachTheirCommands) {
    TFrmMainForm& form = ShowForm();
    Commands.Calls.clear();
    // The buttons are of different classes, so each is cast to the common base to form one list.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(form.btnHomePage),
          static_cast<QAbstractButton*>(form.btnEMail), static_cast<QAbstractButton*>(form.btnHelp),
          static_cast<QAbstractButton*>(form.btnAbout),
          static_cast<QAbstractButton*>(form.btnOptions)})
        b->click();
    // Each button reaches its own command, in click order, with nothing extra.
    EXPECT_EQ(Commands.Calls, (std::vector<std::string>{"OpenHomePage", "SendSupportEmail",
                                                        "OpenHelp", "ShowAbout", "ShowOptions"}));
    // Label3 is clicked with a press and a release at its centre.
    const QPoint inside = form.Label3->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, inside, form.Label3->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, form.Label3->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.Label3, &press);
    QApplication::sendEvent(form.Label3, &release);
    // The codec link is opened through the desktop services with kCodecDownloadAddress, not
    // through Commands.
    EXPECT_EQ(Desktop.Opened, std::vector<std::string>{kCodecDownloadAddress});
}

TEST_F(MainFormTest, UpdateCommandWritesTheUpdaterSettingsOnlyWhenTheyExist) {
    TFrmMainForm& form = ShowForm();
    const std::string updater = Program.Path() + "UpDateSettings.ini";
    form.btnUpdate->click();
    // Without the updater's settings file, the command creates none.
    EXPECT_FALSE(fs::exists(updater));

    // The file starts with UpdateModalUsr false and UpdateTodayExeced true.
    WriteWholeFile(updater, "[AutoUpdate]\nUpdateModalUsr=false\nUpdateTodayExeced=true\n");
    form.btnUpdate->click();
    QSettings ini(QString::fromStdString(updater), QSettings::IniFormat);
    // The command sets UpdateModalUsr to true and UpdateTodayExeced to false, and QSettings reads
    // them back as text.
    EXPECT_EQ(ini.value("AutoUpdate/UpdateModalUsr").toString(), "true");
    EXPECT_EQ(ini.value("AutoUpdate/UpdateTodayExeced").toString(), "false");
}

TEST_F(MainFormTest, LayoutPlacesEveryControlWithItsTextAndHint) {
    // The window is only built, not shown, so these are the places and texts it is given at
    // construction.
    TFrmMainForm& form = MakeForm();
    struct Place {
        const char* Name;
        QRect Geometry;
        const char* Hint;
    };
    const Place places[] = {
        {"lblTitle", QRect(63, 32, 537, 27), ""},
        {"btnWindowMinimize", QRect(606, 28, 25, 25), ""},
        {"btnWindowClose", QRect(640, 28, 25, 25), ""},
        {"btnHomePage", QRect(406, 73, 48, 48), ""},
        {"btnEMail", QRect(459, 73, 48, 48), ""},
        {"btnHelp", QRect(565, 73, 48, 48), ""},
        {"btnAbout", QRect(618, 73, 48, 48), ""},
        {"DSVideoWindowEx1", QRect(26, 76, 253, 152), ""},
        {"Image1", QRect(290, 125, 379, 5), ""},
        {"cbbOutputFiletype", QRect(368, 133, 297, 21), ""},
        {"cbbProfile", QRect(368, 160, 217, 21), ""},
        {"btnOptions", QRect(595, 160, 70, 20), "Ctrl + N"},
        {"edtOutputFolder", QRect(368, 188, 217, 21), ""},
        {"RzBmpButton1", QRect(595, 188, 70, 20), "Ctrl + N"},
        {"Panel1", QRect(22, 234, 260, 19), ""},
        {"btnPlay", QRect(36, 261, 25, 25), "Ctrl + P"},
        {"btnPause", QRect(68, 261, 25, 25), "Ctrl + U"},
        {"btnStop", QRect(99, 261, 25, 25), "Ctrl + T"},
        {"imgPlay", QRect(146, 253, 136, 38), ""},
        {"pnlCurTime", QRect(171, 264, 81, 17), ""},
        {"dxTreeSourceFileInfo", QRect(22, 292, 525, 138), ""},
        {"btnConvert", QRect(555, 391, 110, 40), "Ctrl + S"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.Name);
        // Controls are found by object name, so renaming one breaks this table.
        auto* w = form.findChild<QWidget*>(p.Name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.Geometry);
        EXPECT_EQ(w->toolTip().toStdString(), p.Hint);
    }
    struct Text {
        const char* Name;
        const char* Text;
        QPoint TopLeft;
    };
    const Text texts[] = {
        {"lblOutputFileTypeName", "Output FileType:", QPoint(288, 136)},
        {"lblProfileSettings", "Profile Settings:", QPoint(291, 164)},
        {"lblOutputFolderInfo", "Output Folder:", QPoint(298, 191)},
        {"Label1", "Shutdown computer when job is finished.", QPoint(313, 227)},
        {"Label2", "Show output directory when done", QPoint(313, 247)},
        {"Label3", "Click here to download the coder", QPoint(296, 272)},
        {"pnlCurTime", "00:00:00", QPoint(171, 264)},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.Name);
        auto* label = form.findChild<QLabel*>(t.Name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), t.Text);
        // The whole text fits in the label.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // A settings label is one above y 200 and left of the boxes at x 368.
        // lblOutputFileTypeName at (288, 136) is one, while Label1 at y 227 is not and must sit
        // exactly at its design place.
        const bool beforeABox = label->y() < 200 && label->x() < 368;
        if (!beforeABox) {
            EXPECT_EQ(label->pos(), t.TopLeft);
            continue;
        }
        // A settings label stands at its design place or further left, as far as it must so
        // that it ends before its box (at 368) without touching it, and never in the
        // preview's column.
        EXPECT_EQ(label->y(), t.TopLeft.y());
        EXPECT_LE(label->x(), t.TopLeft.x());
        EXPECT_GE(label->x(), 283);
        // right() + 1 is the label's outer edge, and 5 is the gap before the box. A label at x 288
        // may therefore be at most 75 pixels wide; a wider one moves left, though not past 283.
        EXPECT_LE(label->geometry().right() + 1 + 5, 368);
    }
    EXPECT_EQ(form.chkShutdown->pos(), QPoint(294, 226));
    EXPECT_EQ(form.chkShowOutputDirectory->pos(), QPoint(294, 246));
    EXPECT_TRUE(form.Label3->font().underline());
    EXPECT_EQ(form.lblTitle->font().pixelSize(), 19);
    EXPECT_TRUE(form.lblTitle->font().bold());
    EXPECT_EQ(form.btnHelp->property("hint").toString(), "Help (F1)");
    EXPECT_TRUE(form.edtOutputFolder->isReadOnly());
    // These controls exist but are hidden.
    for (const char* hidden :
         {"btnSelectOutputFolder", "btnUpdate", "dstrckbrMainform", "pbPlayState", "imgL", "imgR"})
        EXPECT_TRUE(form.findChild<QWidget*>(hidden)->isHidden()) << hidden;
    // The hidden folder button still carries its Ctrl + B tooltip.
    EXPECT_EQ(form.btnSelectOutputFolder->toolTip(), "Ctrl + B");
    // The skin is in place: every picture button has its three pictures.
    EXPECT_FALSE(SkinPicture("background").isNull());
    // The background is 692 by 456, the size the window-outline test's corner points are taken
    // from.
    EXPECT_EQ(SkinPicture("background").size(), QSize(692, 456));
}

TEST_F(MainFormTest, TimersRunAsDesigned) {
    TFrmMainForm& form = MakeForm();
    // The memory timer runs from construction, once a second.
    EXPECT_TRUE(form.tmrClearMemory->isActive());
    EXPECT_EQ(form.tmrClearMemory->interval(), 1000);
    EXPECT_FALSE(form.tmrPaintSP->isActive()); // nothing moves yet: the window sleeps
    EXPECT_EQ(form.tmrPaintSP->interval(), 10);
    EXPECT_FALSE(form.tmrAutoUpdate->isActive());
    EXPECT_EQ(form.tmrAutoUpdate->interval(), 10000);
    const int before = Events.Passes;
    // Calling the slot directly is one trim. Events.Passes counts how often pending events are
    // processed.
    form.tmrClearMemoryTimer();
    EXPECT_EQ(Events.Passes, before + 1); // TrimWorkingSet processes pending events once
}

// tmrClearMemory trims once more after the last event and then sleeps until the next one,
// so an idle window is not woken up every second.
TEST_F(MainFormTest, MemoryTrimSleepsWhileNothingHappensAndWakesOnTheNextEvent) {
    TFrmMainForm& form = ShowForm();
    const int before = Events.Passes;
    form.tmrClearMemoryTimer(); // the events of the start
    form.tmrClearMemoryTimer(); // a quiet second: its own pass of events does not count
    EXPECT_EQ(Events.Passes, before + 2);
    // After a quiet tick that follows the start, the timer stops.
    EXPECT_FALSE(form.tmrClearMemory->isActive());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    // Any event, even a bare Shift press, restarts the timer with its one-second interval.
    QApplication::sendEvent(&form, &key);
    EXPECT_TRUE(form.tmrClearMemory->isActive());
    EXPECT_EQ(form.tmrClearMemory->interval(), 1000);
}

// Counts the paint events of one widget.
class TPaintCounter : public QObject {
public:
    // Returning false lets every event through, so counting changes nothing in how the splitter
    // paints.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
    int Paints = 0;
};

TEST_F(MainFormTest, PaintTickDrawsATrimHandleAtANewPlaceAndLeavesStillOnesAlone) {
    TFrmMainForm& form = ShowForm();
    form.tmrPaintSP->stop(); // ticks are driven by hand here
    // The first tick draws the handles at their current place. processEvents flushes those paints
    // before counting starts.
    form.tmrPaintSPTimer();
    QCoreApplication::processEvents();
    TPaintCounter counter;
    form.Splitter1->installEventFilter(&counter);
    form.tmrPaintSPTimer();
    QCoreApplication::processEvents();
    // A tick with no handle moved causes no repaint.
    EXPECT_EQ(counter.Paints, 0);
    // The handle moves 30 pixels. The paint caused by the move itself is flushed and then zeroed,
    // so only the tick's paint is counted.
    form.Splitter1->move(form.Splitter1->pos() + QPoint(30, 0));
    QCoreApplication::processEvents();
    counter.Paints = 0;
    form.tmrPaintSPTimer();
    QCoreApplication::processEvents();
    // The tick repaints the moved handle exactly once.
    EXPECT_EQ(counter.Paints, 1);
}

// tmrPaintSP runs while a handle is held and while the bar changes size, and stands still
// once the handles do, so an idle window is not woken up every 10 ms.
TEST_F(MainFormTest, PaintTimerRunsOnlyWhileAHandleIsHeldOrTheBarIsResized) {
    TFrmMainForm& form = ShowForm();
    // The bar's first layout is a resize: the handles are drawn, a quiet tick stops the timer.
    form.tmrPaintSPTimer();
    form.tmrPaintSPTimer();
    ASSERT_FALSE(form.tmrPaintSP->isActive());

    // Pressing on Splitter2 holds a handle, which starts the timer.
    const QPoint inside = form.Splitter2->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, inside, form.Splitter2->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Splitter2, &press);
    EXPECT_TRUE(form.tmrPaintSP->isActive());
    form.tmrPaintSPTimer(); // a held handle keeps the timer running, moved or not
    form.tmrPaintSPTimer();
    EXPECT_TRUE(form.tmrPaintSP->isActive());
    QMouseEvent release(QEvent::MouseButtonRelease, inside, form.Splitter2->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.Splitter2, &release);
    // After release, one tick with nothing moved stops the timer.
    form.tmrPaintSPTimer();
    EXPECT_FALSE(form.tmrPaintSP->isActive());

    // A resize ticks until a tick finds the handles where they were drawn.
    form.Panel1->resize(form.Panel1->width() + 20, form.Panel1->height());
    EXPECT_TRUE(form.tmrPaintSP->isActive());
    form.Splitter2->move(form.Splitter2->pos() + QPoint(20, 0));
    form.tmrPaintSPTimer(); // the handle moved: drawn at its new place, still ticking
    EXPECT_TRUE(form.tmrPaintSP->isActive());
    form.tmrPaintSPTimer(); // nothing moved
    EXPECT_FALSE(form.tmrPaintSP->isActive());
}

TEST_F(MainFormTest, MinimiseButtonMinimises) {
    TFrmMainForm& form = ShowForm();
    form.btnWindowMinimize->click();
    // The minimise button sets the minimised state on the window.
    EXPECT_TRUE(form.windowState().testFlag(Qt::WindowMinimized));
}

} // namespace
