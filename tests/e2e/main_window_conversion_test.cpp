// End to end through the real main window: a generated clip dropped on the window, Convert
// clicked, the real evc and ffmpeg converting it, the progress window following the job.

#include "shell/ui/ClavenorWiring.h"
#include "support/ClipMaker.h"
#include "support/MediaFacts.h"
#include "support/TempFolder.h"
#include "support/UiHelpers.h"
#include "support/WiringFakes.h"
#include "widgets/Skin.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

void DropOn(QWidget& window, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at(150, 40); // the title area, beside the list
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

// The program folder with the built encoder, the real wiring and its main window, a clip of
// seconds in a folder of its own, and the output folder (not made yet).
struct TWindowWithEncoder {
    explicit TWindowWithEncoder(double seconds) {
        const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
        EXPECT_TRUE(fs::exists(builtEncoder)) << "the encoder is not built: " << builtEncoder;
        fs::create_directories(program + "Config");
        fs::create_directories(tmp.Path() + "in");
        fs::copy_file(builtEncoder, program + "evc");
        MakeClip(clip, seconds);
        wiring = std::make_unique<TClavenorWiring>(program, tmp.Path() + "home", fakes.Ports());
        Form().show();
        Form().edtOutputFolder->setText(QString::fromStdString(output));
    }
    TFrmMainForm& Form() { return wiring->MainForm(); }
    std::string Log() const { return ReadWholeFile(program + "log.txt"); }

    TempFolder tmp;
    const std::string program = tmp.Path() + "Clavenor/";
    const std::string output = tmp.Path() + "out put";
    const std::string clip = tmp.Path() + "in/holiday clip.avi";
    TFakeWiringPorts fakes;
    std::unique_ptr<TClavenorWiring> wiring;
};

TEST(MainWindowConversion, ADroppedClipIsConvertedByTheRealEncoderWhileTheProgressWindowFollows) {
    TWindowWithEncoder run(3.0);
    const std::string& program = run.program;
    const std::string& output = run.output;
    const std::string& clip = run.clip;
    std::unique_ptr<TClavenorWiring>& wiring = run.wiring;
    TFrmMainForm& form = run.Form();
    form.chkShowOutputDirectory->setChecked(true);

    DropOn(form, clip);
    ASSERT_TRUE(WaitUntil([&] { return wiring->Sources().List().Count() == 1; }));
    ASSERT_TRUE(wiring->Sources().List().Row(0).IsChecked());

    // What the progress window showed while the job ran.
    TfrmConverting& progress = wiring->ProgressWindow();
    std::set<std::string> counters;
    bool shownDisabled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!progress.isVisible())
            return;
        counters.insert(progress.lblPersent->text().toStdString());
        shownDisabled = shownDisabled || !form.isEnabled();
    });
    watch.start(5);

    form.btnConvert->click(); // returns when the job has ended
    watch.stop();
    EXPECT_FALSE(wiring->Job().IsRunning());

    EXPECT_TRUE(counters.count("Current: 1, Total: 1")) << "progress window never showed";
    EXPECT_TRUE(shownDisabled);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(run.fakes.Messages.Shown.empty()) << run.fakes.Messages.Shown[0].first;

    const std::string converted = output + "/holiday clip.mp4";
    ASSERT_TRUE(fs::exists(converted));
    const TMediaFacts facts = ProbeMedia(converted);
    EXPECT_TRUE(facts.Has("video"));
    EXPECT_EQ(facts["format.format_name"].rfind("mov,mp4", 0), 0u) << facts["format.format_name"];
    EXPECT_NEAR(facts.Seconds(), 3.0, 0.5);

    const std::string log = run.Log();
    EXPECT_NE(log.find("|parameter: " + program + "evc"), std::string::npos) << log;
    EXPECT_NE(log.find(clip), std::string::npos) << log;
    // The run's success is logged too, and nothing else is reported of it.
    const std::size_t success = log.find("|Encoder exit code 0: " + clip);
    EXPECT_NE(success, std::string::npos) << log;
    EXPECT_EQ(log.rfind("|Encoder exit code"), success) << log;

    // The job's end: the output folder opened, as the ticked box asks.
    EXPECT_EQ(run.fakes.Desktop.Opened, std::vector<std::string>{output + "/"});
    EXPECT_EQ(run.fakes.Application.Ends, 0);
}

// The trim bar's handles dragged with the mouse: the row is converted to its cut length.
TEST(MainWindowConversion, ARowTrimmedWithTheBarIsConvertedToItsCutLength) {
    TWindowWithEncoder run(20.0);
    TFrmMainForm& form = run.Form();
    DropOn(form, run.clip);
    TSourceFileList& list = run.wiring->Sources().List();
    ASSERT_TRUE(WaitUntil([&] { return list.Count() == 1; }));
    ASSERT_TRUE(list.IsSelected(0));

    // Start: ((57 - 3) * 121) div 260 = 25 % of 20 s; end: ((219 - 85) * 121) div 260 = 62 %.
    DragLeftEdgeTo(*form.Splitter1, 57);
    DragLeftEdgeTo(*form.Splitter2, 260 - 85 - 19);
    ASSERT_EQ(form.Panel2->width(), 57);
    ASSERT_EQ(form.Panel3->width(), 85);
    EXPECT_EQ(list.Row(0).SourceFileStartTime, "00:00:05");
    EXPECT_EQ(list.Row(0).SourceFileEndTime, "00:00:12");
    EXPECT_EQ(list.Row(0).ConvertDuration, "00:00:07");

    form.btnConvert->click();
    EXPECT_TRUE(run.fakes.Messages.Shown.empty()) << run.fakes.Messages.Shown[0].first;
    const std::string converted = run.output + "/holiday clip.mp4";
    ASSERT_TRUE(fs::exists(converted));
    EXPECT_NEAR(ProbeMedia(converted).Seconds(), 7.0, 0.3);
    EXPECT_NE(run.Log().find("-ss 00:00:05 -t 7"), std::string::npos) << run.Log();
}

} // namespace

namespace {

// The names of files in folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Sources named with quotes, blanks, a leading "-", "$(...)", a newline, invalid UTF-8, emoji
// and 200 characters, converted into a folder named the same way: every file lands at its own
// name, nothing else is written, and no name is run as a command.
TEST(MainWindowConversion, HostileNamesAreConvertedToTheirOwnNamesAndNothingElse) {
    TWindowWithEncoder run(2.0);
    const std::string in = run.tmp.Path() + "in -\"$(touch in-ran)\" \xF0\x9F\x8E\xAC\xFF/";
    const std::string output = run.tmp.Path() + "out 'x' $(touch out-ran) \xFE\n-dir";
    fs::create_directories(in);
    const std::vector<std::string> bases = {
        "it's \"quoted\"",     "-leading dash",       "$(touch pwned) `id`",
        "new\nline",           "bytes \xFF\xFE here", "emoji \xF0\x9F\x8E\xAC clip",
        std::string(200, 'n'),
    };
    std::vector<std::string> sources;
    for (const std::string& base : bases) {
        sources.push_back(in + base + ".avi");
        fs::copy_file(run.clip, sources.back());
    }
    TFrmMainForm& form = run.Form();
    run.wiring->MainWindowModel().SetOutputFolder(output);
    run.wiring->Sources().Controller().DropFlow(sources);
    TSourceFileList& list = run.wiring->Sources().List();
    ASSERT_TRUE(WaitUntil([&] { return list.Count() == bases.size(); }));

    form.btnConvert->click();
    EXPECT_TRUE(run.fakes.Messages.Shown.empty()) << run.fakes.Messages.Shown[0].first;
    std::vector<std::string> expected;
    for (const std::string& base : bases)
        expected.push_back(base + ".mp4");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(output), expected);
    for (const std::string& name : expected)
        EXPECT_NEAR(ProbeMedia(output + "/" + name).Seconds(), 2.0, 0.5) << name;
    // Nothing ran: no file made by a name read as a command, anywhere we look.
    for (const std::string& folder : {run.tmp.Path(), run.program, in, std::string(".")})
        for (const char* made : {"pwned", "in-ran", "out-ran"})
            EXPECT_FALSE(fs::exists(folder + "/" + made)) << folder << made;
    // The log holds each run's full command line with the names as they are.
    const std::string log = run.Log();
    for (const std::string& source : sources)
        EXPECT_NE(log.find("|Encoder exit code 0: " + source), std::string::npos) << source;
}
