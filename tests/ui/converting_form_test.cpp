// The progress window: its reset on showing, the refresh that reads the encoder's pieces of
// output, the animated status line, and its two stop commands.

#include "engine/ui/ConvertingForm.h"
#include "support/UiFakes.h"

#include "widgets/Skin.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

namespace {

// Records the window's two calls back into the job by name, in order. The fixture reads In, Input
// and TimeLeft anew on every StartFile and ShowOutput, so a test changes them between deliveries
// to vary what the window sees.
class TFakeProgressContext : public IProgressWindowContext {
public:
    void Stop() override { Calls.push_back("Stop"); }
    void Close() override { Calls.push_back("Close"); }

    // What the job hands the window with each call.
    TProgressInputs In{0, 1, "60", "-vcodec mpeg4", ".mp4"};
    std::string Input = "/home/user/Videos/holiday.avi";
    std::string TimeLeft = "Time left: estimating...";
    std::vector<std::string> Calls;
};

class ConvertingFormTest : public ::testing::Test {
protected:
    // A file's run begins, as the job starts it.
    void Show() { Form.StartFile({Context.In, Context.Input, Context.TimeLeft}); }
    // Delivers one piece of output as the job does: status text, then the refresh.
    void Deliver(const std::string& piece) {
        Form.ShowOutput({{Context.In, Context.Input, Context.TimeLeft}, piece});
    }
    // Lets the first piece of the file pass (it only changes the status line).
    void PassFirstPiece() {
        // Once RefreshCount is above 0 this does nothing, so it can be called before every case
        // and delivers at most one empty piece.
        if (Form.View().RefreshCount == 0)
            Deliver("");
    }

    // Context and Questions are declared before Form, which is constructed from both, so they are
    // built before it and destroyed after it.
    TFakeProgressContext Context;
    TScriptedQuestions Questions;
    TfrmConverting Form{Context, Questions};
};

TEST_F(ConvertingFormTest, ShowingResetsTheWindowOnlyWhenItWasHidden) {
    Context.In.FilesTotal = 3;
    Show();
    EXPECT_EQ(Form.lblPersent->text(), "Current: 1, Total: 3");
    EXPECT_EQ(Form.lblCurFileName->toolTip().toStdString(), Context.Input);
    EXPECT_EQ(Form.windowTitle(), "Converting");
    EXPECT_EQ(Form.ProgressBar1->maximum(), 1);
    EXPECT_EQ(Form.pbTotal->maximum(), 1);

    PassFirstPiece();
    Deliver("a=1 b=2 c=3 d=12.34 e=5");
    // A refresh writes the counter in its own format, with a space before the comma and a closing
    // period, unlike the text set on showing.
    EXPECT_EQ(Form.lblPersent->text(), "Current: 1 , Total: 3.");
    Form.show(); // still shown: no reset
    EXPECT_EQ(Form.lblPersent->text(), "Current: 1 , Total: 3.");
    // 12.34 from the fourth field is cut to 12 on a bar of 0 to 60, with the 60 taken from the cut
    // duration.
    EXPECT_EQ(Form.ProgressBar1->value(), 12);

    Form.Hide();
    Show();
    EXPECT_EQ(Form.lblPersent->text(), "Current: 1, Total: 3");
    EXPECT_EQ(Form.ProgressBar1->value(), 0);
}

TEST_F(ConvertingFormTest, TotalBarAndCounterFollowTheFilesDoneAndTheCurrentBar) {
    Context.In = TProgressInputs{1, 3, "60", "-vcodec mpeg4", ".mp4"};
    Show();
    PassFirstPiece();
    Deliver("a=1 b=2 c=3 d=30.00 e=5");
    ASSERT_EQ(Form.ProgressBar1->maximum(), 60);
    ASSERT_EQ(Form.ProgressBar1->value(), 30);
    // The time field is empty here, so the current bar keeps 30 and the total is worked from that.
    Deliver("frame=  10 fps=0.0 q=0.0 size=0kB time=");
    // 30 * 100 div 61 + 100: the current bar as the previous refresh left it.
    EXPECT_EQ(Form.pbTotal->maximum(), 300);
    // 3000 div 61 is 49, and 100 for the one file done makes 149; the maximum is 3 files times
    // 100.
    EXPECT_EQ(Form.pbTotal->value(), 149);
    EXPECT_EQ(Form.lblPersent->text(), "Current: 2 , Total: 3.");
}

TEST_F(ConvertingFormTest, TheEncodersTimeMovesTheCurrentBar) {
    struct Case {
        const char* Codec;
        const char* Extension;
        const char* Piece;
        int Expected; // the bar starts at 7 of 60
    };
    const Case cases[] = {
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=12.34 e=5", 12},         // field 4
        {" -acodec aac ", ".aac", "a=1 b=12.34 c=5", 12},                 // audio: field 2
        {"-vcodec mpeg4", ".mp4", "a=1 b=12.34 c=5", 7},                  // too few fields
        {"-acodec aac", ".3gp", "a=1 b=12.34 c=5", 7},                    // .3gp reads as video
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=10000000000.00 e=5", 7}, // not known yet
        {"-acodec mp3", ".mp3", "a=1 b=10000000000.00 c=5", 7},
        {"-vcodec mpeg4", ".mp4", "", 7},                        // nothing delivered
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=75.5 e=5", 60}, // kept within the bar
        // progress lines in the encoder's shape
        {"-vcodec mpeg4", ".mov",
         "frame=  123 q=3.0 Lsize=    1234kB time=41.20 bitrate= 228.0kbits/s", 41},
        {"-acodec libmp3lame", ".mp3", "size=     320kB time=41.20 bitrate=  64.0kbits/s", 41},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Piece);
        // The inputs are set again for each case because the same shown window serves them all. A
        // cut duration of 60 keeps the maximum at 60, which is why 75.5 ends at 60.
        Context.In.CodecFragment = c.Codec;
        Context.In.OutputExtension = c.Extension;
        Context.In.CutDuration = "60";
        PassFirstPiece();
        Deliver("a=1 b=7 c=7 d=7 e=7");
        // Audio settings also get a piece holding 7 in the field their case reads (field 2, or
        // field 4 for .3gp), before the check that every case starts from 7.
        if (std::string(c.Codec).find("-acodec") != std::string::npos)
            Deliver(std::string(c.Extension) == ".3gp" ? "a=1 b=2 c=3 d=7 e=" : "a=1 b=7 c=");
        ASSERT_EQ(Form.ProgressBar1->value(), 7);
        Deliver(c.Piece);
        EXPECT_EQ(Form.ProgressBar1->value(), c.Expected);
        // The status panel shows each piece as delivered, trimmed of surrounding blanks.
        EXPECT_EQ(Form.findChild<QLabel*>("statStatePanel")->text(), QString(c.Piece).trimmed());
    }
}

TEST_F(ConvertingFormTest, TheFirstPieceOfAFileChangesOnlyTheStatusBar) {
    Context.In = TProgressInputs{0, 2, "60", "-vcodec mpeg4", ".mp4"};
    Show();
    Deliver("a=1 b=2 c=3 d=12.34 e=5");
    // The first piece counts as a refresh but leaves the bars, their maximums and the counter text
    // untouched.
    EXPECT_EQ(Form.View().RefreshCount, 1);
    EXPECT_EQ(Form.ProgressBar1->value(), 0);
    EXPECT_EQ(Form.ProgressBar1->maximum(), 1);
    EXPECT_EQ(Form.pbTotal->maximum(), 1);
    EXPECT_EQ(Form.lblPersent->text(), "Current: 1, Total: 2");
    EXPECT_EQ(Form.findChild<QLabel*>("statStatePanel")->text(), "a=1 b=2 c=3 d=12.34 e=5");
}

TEST_F(ConvertingFormTest, CutDurationThatIsNegativeOrNotANumberKeepsTheBarSound) {
    Show();
    PassFirstPiece();
    Context.In.CutDuration = "-15"; // an end before the start
    Deliver("a=1 b=2 c=3 d=12.34 e=5");
    // With -15 the range collapses to 0..0 instead of taking a negative maximum, and the value
    // stays 0.
    EXPECT_EQ(Form.ProgressBar1->minimum(), 0);
    EXPECT_EQ(Form.ProgressBar1->maximum(), 0);
    EXPECT_EQ(Form.ProgressBar1->value(), 0);

    Context.In.CutDuration = "90";
    Deliver("a=1 b=2 c=3 d=12.34 e=5");
    EXPECT_EQ(Form.ProgressBar1->maximum(), 90);
    // Empty text, words, clock times and fractions leave the maximum of 90 in place, while the
    // value still follows the piece.
    for (const char* text : {"", "abc", "1:30", "12.5"}) {
        SCOPED_TRACE(text);
        Context.In.CutDuration = text;
        Deliver("a=1 b=2 c=3 d=20.0 e=5");
        EXPECT_EQ(Form.ProgressBar1->maximum(), 90); // nothing learnt about the length
        EXPECT_EQ(Form.ProgressBar1->value(), 20);
    }
}

TEST_F(ConvertingFormTest, StatusLineAnimatesByTheCurrentBarsPosition) {
    Show();
    std::vector<std::string> seen;
    // With the bar at 0, six ticks turn the spinner through its four characters and then leave it
    // at | twice.
    for (int i = 0; i < 6; ++i) {
        Form.tmrChangingTimer();
        seen.push_back(Form.lblInfo->text().toStdString());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Installing convert information  |", "Installing convert information  /",
                        "Installing convert information  -", "Installing convert information  \\",
                        "Installing convert information  |", "Installing convert information  |"}));
    Context.In.CutDuration = "60";
    PassFirstPiece();
    // Each position is delivered and then one tick is read: the text changes from the installing
    // line to Converting once the bar reaches 3.
    for (int position : {2, 3}) {
        Deliver("a=1 b=2 c=3 d=" + std::to_string(position) + ".0 e=5");
        Form.tmrChangingTimer();
        EXPECT_EQ(Form.lblInfo->text().toStdString(),
                  position < 3 ? "Installing convert information  /" : "Converting  -");
    }
    EXPECT_EQ(Form.tmrChanging->interval(), 500);
    EXPECT_TRUE(Form.tmrChanging->isActive());
    // Hidden, the window animates nothing and wakes nobody.
    Form.Hide();
    EXPECT_FALSE(Form.tmrChanging->isActive());
    Show();
    EXPECT_TRUE(Form.tmrChanging->isActive());
}

TEST_F(ConvertingFormTest, StopAsksAndOnYesStopsTheJobAndEmptiesTheBars) {
    Context.In = TProgressInputs{1, 3, "60", "-vcodec mpeg4", ".mp4"};
    Show();
    PassFirstPiece();
    Deliver("a=1 b=2 c=3 d=30.00 e=5");

    // Answers holds the scripted reply. No leaves the window shown and makes no call to the job.
    Questions.Answers = {false};
    Form.btnStop->click();
    EXPECT_EQ(Questions.Asked.back(), "Are you sure you want to stop the work ? ");
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Context.Calls.empty());

    Questions.Answers = {true};
    Form.btnStop->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Context.Calls, (std::vector<std::string>{"Stop"}));
    // On Yes the window hides, the job gets Stop, and the counter and both bars are emptied, the
    // total bar down to a maximum of 0.
    EXPECT_EQ(Form.lblPersent->text(), "Current: 1, Total: ...");
    EXPECT_EQ(Form.ProgressBar1->value(), 0);
    EXPECT_EQ(Form.pbTotal->maximum(), 0);
    EXPECT_EQ(Form.pbTotal->value(), 0);
}

TEST_F(ConvertingFormTest, CloseAsksAndNoKeepsTheWindowOpen) {
    Show();
    // There are two No answers: one for close() and one for the close button, which asks the same
    // question. close() returns false when it is refused.
    Questions.Answers = {false, false};
    EXPECT_FALSE(Form.close());
    EXPECT_EQ(Questions.Asked.back(), "Are you sure to stop processing ?");
    EXPECT_TRUE(Form.isVisible());
    Form.btnClose->click(); // the caption bar's close button is the same command
    EXPECT_EQ(Questions.Asked.size(), 2u);
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Context.Calls.empty());

    // Esc is the close command too.
    Questions.Answers = {true};
    // Esc reaches the window as a key press and asks a third time; Yes hides it and sends Close,
    // not Stop, to the job.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&Form, &escape);
    EXPECT_EQ(Questions.Asked.size(), 3u);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Context.Calls, (std::vector<std::string>{"Close"}));
}

TEST_F(ConvertingFormTest, HidingByTheJobAsksNothing) {
    Show();
    // Hide is the job's own way of taking the window down and, unlike close(), asks no question.
    Form.Hide();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_TRUE(Questions.Asked.empty());
}

} // namespace

TEST_F(ConvertingFormTest, TheTimeLeftShowsUnderTheCounterAsTheJobTellsIt) {
    Show();
    EXPECT_EQ(Form.lblTimeLeft->text(), "Time left: estimating...");
    PassFirstPiece();
    // TimeLeft is handed over with the next delivery, so the label changes only when a piece
    // arrives.
    Context.TimeLeft = "Time left: 00:01:05";
    Deliver("frame=  100 q=4.0 size=     120kB time=4.00 bitrate= 983.0kbits/s");
    EXPECT_EQ(Form.lblTimeLeft->text(), "Time left: 00:01:05");
    // Under the counter, and on the window's face above its status line.
    const QRect counter = Form.lblPersent->geometry();
    const QRect timeLeft = Form.lblTimeLeft->geometry();
    // The label must sit at or below the counter's bottom and no lower than the status line's top,
    // and it must be visible.
    EXPECT_GE(timeLeft.top(), counter.bottom());
    EXPECT_LE(timeLeft.bottom(), Form.statState->geometry().top());
    EXPECT_TRUE(Form.lblTimeLeft->isVisible());
}
