// Each row's outcome after a real job through the main window: three clips converted to MP3
// by the real evc and ffmpeg, the second of them silent, so it has nothing to give an audio
// file and fails. The list then reads done, failed with the encoder's reason, done.

#include "shell/ui/ClavenorWiring.h"
#include "support/ClipMaker.h"
#include "support/MediaFacts.h"
#include "support/TempFolder.h"
#include "support/WiringFakes.h"
#include "widgets/Skin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

TEST(RowOutcomesEndToEnd, ThreeRowsTheSecondFailingReadDoneFailedWithTheReasonDone) {
    const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
    ASSERT_TRUE(fs::exists(builtEncoder)) << "the encoder is not built: " << builtEncoder;

    TempFolder tmp;
    const std::string program = tmp.Path() + "Clavenor/";
    const std::string output = tmp.Path() + "out put";
    fs::create_directories(program + "Config");
    fs::create_directories(tmp.Path() + "in");
    fs::copy_file(builtEncoder, program + "evc");
    const std::string clips[] = {tmp.Path() + "in/first clip.avi", tmp.Path() + "in/silent.avi",
                                 tmp.Path() + "in/third.avi"};
    for (const std::string& clip : clips) {
        TClip made;
        made.Seconds = 2;
        made.SampleRate = clip == clips[1] ? 0 : 8000;
        MakeClip(clip, made);
    }

    TFakeWiringPorts fakes;
    auto wiring = std::make_unique<TClavenorWiring>(program, tmp.Path() + "home", fakes.Ports());
    TFrmMainForm& form = wiring->MainForm();
    form.show();
    form.edtOutputFolder->setText(QString::fromStdString(output));
    const int mp3 = form.cbbOutputFiletype->findText("MP3 Files (*.mp3)");
    ASSERT_GE(mp3, 0);
    form.cbbOutputFiletype->setCurrentIndex(mp3);
    emit form.cbbOutputFiletype->activated(mp3);
    wiring->Sources().Controller().DropFlow({clips[0], clips[1], clips[2]});
    TSourceFileList& list = wiring->Sources().List();
    ASSERT_EQ(list.Count(), 3u);

    form.btnConvert->click(); // returns when the job has ended
    ASSERT_FALSE(wiring->Job().IsRunning());

    const TRowOutcome first = list.Outcome(0);
    EXPECT_EQ(first.Kind, TRowOutcomeKind::Done);
    EXPECT_EQ(first.OutputPath, output + "/first clip.mp3");
    EXPECT_TRUE(ProbeMedia(first.OutputPath).Has("audio")) << first.OutputPath;

    const TRowOutcome second = list.Outcome(1);
    EXPECT_EQ(second.Kind, TRowOutcomeKind::Failed);
    EXPECT_EQ(second.Reason, "the source has no stream this output type can take (Output file "
                             "#0 does not contain any stream)");
    EXPECT_FALSE(fs::exists(output + "/silent.mp3")) << "no broken file under a real name";

    const TRowOutcome third = list.Outcome(2);
    EXPECT_EQ(third.Kind, TRowOutcomeKind::Done);
    EXPECT_EQ(third.OutputPath, output + "/third.mp3");
    EXPECT_TRUE(ProbeMedia(third.OutputPath).Has("audio")) << third.OutputPath;

    // The grid shows it: a mark on each row, the line as its tooltip and description.
    const TSourceFileGridModel& model = wiring->Sources().Model();
    const QString lines[] = {QString::fromStdString("Done: " + output + "/first clip.mp3"),
                             "Failed: the source has no stream this output type can take "
                             "(Output file #0 does not contain any stream)",
                             QString::fromStdString("Done: " + output + "/third.mp3")};
    for (int row = 0; row < 3; ++row) {
        const QModelIndex name = model.index(row, TSourceFileGridModel::colSourceFileName);
        EXPECT_FALSE(name.data(Qt::DecorationRole).isNull()) << row;
        EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), lines[row]);
        EXPECT_EQ(name.data(Qt::AccessibleDescriptionRole).toString(), lines[row]);
    }

    // "Open Output Folder" on the first row shows its file.
    std::unique_ptr<QMenu> menu(wiring->Sources().Grid().MakeRowMenu(0));
    menu->findChild<QAction*>("actOpenOutputFolder")->trigger();
    EXPECT_EQ(fakes.FileManager.Shown, std::vector<std::string>{output + "/first clip.mp3"});

    // The end's warning still names the failed file; the launcher entry was cleared.
    ASSERT_EQ(fakes.Messages.Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages.Shown[0].first, "Some files could not be converted:\n" + clips[1]);
    EXPECT_EQ(fakes.Notifier.ProgressEnds, 1);
    EXPECT_FALSE(fakes.Notifier.Progress.empty());
}

} // namespace
