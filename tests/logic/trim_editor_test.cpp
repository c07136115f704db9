// The trim editor: the bar's layout for a row, the handle moves with their pixel constants,
// the fill clicks, the edit validation of the time columns and the cut time.
#include "foundation/TextHelpers.h"
#include "sources/SourceFileController.h"
#include "sources/TrimEditor.h"

#include "support/SourceFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace clavenor;
using clavenor_test::FakeErrors;
using clavenor_test::FakeEventPump;
using clavenor_test::FakePreview;

namespace {

TSourceFileRow RowOf(const std::string& path, const std::string& duration,
                     const std::string& start = "00:00:00", std::string end = {}) {
    if (end.empty())
        end = duration;
    return {"True", path, "1 MB", duration, start, end, duration};
}

struct TrimFixture : ::testing::Test {
    TSourceFileList list;
    TTrimState state;
    FakePreview preview;
    FakeEventPump events;
    FakeErrors errors;
    TTrimEditor editor{list, state, preview, events, errors};

    // Adds rows and selects the ones named (by index), laid out in that order.
    void Select(std::initializer_list<std::size_t> rows) {
        std::vector<bool> selected(list.Count(), false);
        for (std::size_t row : rows)
            selected[row] = true;
        list.SetSelection(selected, std::nullopt);
        editor.SyncSelectedRow();
    }
    // Drags a handle so that its fill ends up width pixels wide, from another width first,
    // so that the handler runs even when the fill already had that width.
    void DragStartTo(int width) {
        editor.StartHandleDragged(width == 2 ? 3 : 2);
        editor.StartHandleDragged(width);
    }
    void DragEndTo(int width) {
        editor.EndHandleDragged(width == 2 ? 3 : 2);
        editor.EndHandleDragged(width);
    }
    const TSourceFileRow& Row(std::size_t index) const { return list.Row(index); }
};

TEST(TrimArithmetic, RoundsHalvesToTheEvenNeighbour) {
    const std::pair<double, std::int64_t> cases[] = {{0.5, 0},     {1.5, 2},     {2.5, 2},
                                                     {107.8, 108}, {107.5, 108}, {108.5, 108},
                                                     {-0.5, 0},    {3.49, 3}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(TrimArithmetic, PositionReadingNeedsDigitsInItsSixPlaces) {
    EXPECT_EQ(ReadTimeByPosition("00:03:20"), 200);
    EXPECT_EQ(ReadTimeByPosition("99:59:59"), 99 * 3600 + 59 * 60 + 59);
    EXPECT_EQ(ReadTimeByPosition("01x02y03"), 3723); // the separators are not read
    for (const char* bad :
         {"", "0:03:20", "00:3:20", "ab:00:00", "00:00:2 ", "+1:00:00", "00:00"}) {
        EXPECT_THROW(ReadTimeByPosition(bad), EConvertError) << bad;
        try {
            ReadTimeByPosition(bad);
        } catch (const EConvertError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("'") + bad + "'"),
                      std::string::npos);
        }
    }
}

TEST_F(TrimFixture, LayoutForTheSelectedRow) {
    struct Case {
        const char* start;
        const char* end;
        TTrimBarLayout before;
        TTrimBarLayout after;
    };
    const Case cases[] = {
        {"00:00:00", "00:03:20", {1, 1}, {1, 1}},     // a whole file
        {"00:01:38", "00:03:20", {1, 1}, {109, 1}},   // 98 s: round(107.8) + 1
        {"00:01:38", "00:03:20", {110, 1}, {110, 1}}, // 1 pixel off: the handle stays
        {"00:01:38", "00:03:20", {111, 1}, {109, 1}}, // 2 pixels off: it moves
        {"00:00:00", "00:01:40", {1, 1}, {1, 111}},   // end 100 s: 221 - 110
        {"00:00:00", "00:01:40", {1, 109}, {1, 109}}, // 2 pixels off: the end handle stays
        {"00:00:00", "00:01:40", {1, 108}, {1, 111}}, // 3 pixels off: it moves
        {"00:03:20", "00:03:20", {1, 1}, {221, 1}},   // start on the end: no middle
    };
    for (const Case& c : cases) {
        list.Clear();
        list.Append(RowOf("/v/a.avi", "00:03:20", c.start, c.end));
        // Lay the bar out as before: fills of that width without running the handlers.
        editor.ResetTrimFills();
        editor.StartHandleDragged(c.before.Left);
        editor.EndHandleDragged(c.before.Right);
        list.SetStartTime(0, c.start);
        list.SetEndTime(0, c.end);
        Select({0});
        EXPECT_EQ(editor.Layout(), c.after)
            << c.start << "-" << c.end << " from L " << c.before.Left << " R " << c.before.Right;
        EXPECT_TRUE(state.TrimBarReady);
        EXPECT_EQ(state.TrimDurationSeconds, 200);
    }
}

TEST_F(TrimFixture, StartHandleMapsItsTravelOntoTheDuration) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    Select({0});
    const std::pair<int, const char*> cases[] = {
        {1, "00:00:00"},   {2, "00:00:00"},   {5, "00:00:00"},   {6, "00:00:02"},
        {7, "00:00:02"},   {110, "00:01:38"}, {165, "00:02:30"}, {218, "00:03:20"},
        {219, "00:03:20"}, {220, "00:03:20"},
    };
    for (const auto& [left, start] : cases) {
        DragStartTo(left);
        EXPECT_EQ(editor.Layout().Left, left);
        EXPECT_EQ(Row(0).SourceFileStartTime, start) << "L = " << left;
        EXPECT_EQ(Row(0).ConvertDuration, TimeToText(200 - ReadTimeByPosition(start)));
        EXPECT_EQ(state.TrimStartSeconds, ReadTimeByPosition(start));
    }
    EXPECT_GT(events.pumped, 0); // window events go through before the handler works
}

TEST_F(TrimFixture, EndHandleMapsItsTravelOntoTheDurationAndStopsThere) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    Select({0});
    const std::pair<int, const char*> cases[] = {
        {1, "00:03:20"},   {2, "00:03:20"},   {4, "00:03:20"},   {110, "00:01:40"},
        {216, "00:00:02"}, {217, "00:00:00"}, {220, "00:00:00"},
    };
    for (const auto& [right, end] : cases) {
        DragEndTo(right);
        EXPECT_EQ(editor.Layout().Right, right);
        EXPECT_EQ(Row(0).SourceFileEndTime, end) << "R = " << right;
        EXPECT_EQ(state.TrimEndMark, end);
        EXPECT_EQ(Row(0).ConvertDuration, end); // the start is 0
    }
}

TEST_F(TrimFixture, DragsKeepEveryPartAtLeastOnePixelWide) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    Select({0});
    editor.StartHandleDragged(-40);
    EXPECT_EQ(editor.Layout().Left, 1);
    editor.StartHandleDragged(400);
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{220, 1})); // middle of 1
    editor.EndHandleDragged(400);
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{220, 1}));
    editor.StartHandleDragged(100);
    editor.EndHandleDragged(400);
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{100, 121}));
    EXPECT_EQ(TrimMiddleWidth(100, 121), 1);
}

TEST_F(TrimFixture, TouchingHandlesStepBackAPixel) {
    // A row whose start is its end is laid out with no middle; a move of the start handle
    // then takes the fill a pixel narrower.
    list.Append(RowOf("/v/a.avi", "00:03:20", "00:03:20", "00:03:20"));
    Select({0});
    ASSERT_EQ(editor.Layout(), (TTrimBarLayout{221, 1}));
    editor.SetStartTimeAndPlay();
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{220, 1}));
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:03:20");
}

TEST_F(TrimFixture, OneTimeForAllSelectedRowsFromTheRowLaidOutLast) {
    list.Append(RowOf("/v/short.avi", "00:01:40"));
    list.Append(RowOf("/v/long.avi", "00:03:20"));
    Select({0, 1});
    ASSERT_EQ(state.TrimDurationSeconds, 200);
    DragStartTo(165); // 75 percent
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:02:30");
    EXPECT_EQ(Row(1).SourceFileStartTime, "00:02:30");
    EXPECT_EQ(Row(0).ConvertDuration, "00:00:00"); // ends before it starts
    EXPECT_EQ(Row(1).ConvertDuration, "00:00:50");

    // Checking the edit afterwards brings the short row back inside its own duration.
    editor.dxTreeSourceFileInfoEdited();
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:01:40");
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:01:40");
    EXPECT_EQ(Row(1).SourceFileEndTime, "00:03:20");

    // Laying the short row out alone keeps its handle inside the bar.
    list.SetStartTime(0, "00:02:30");
    Select({0});
    EXPECT_EQ(editor.Layout().Left, 221);
}

TEST_F(TrimFixture, TheStartHandleSeeksTheLoadedPreviewOnceReady) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    DragStartTo(110); // before any layout: no seek
    EXPECT_TRUE(preview.seeks.empty());
    preview.active = true;
    DragStartTo(110);
    EXPECT_TRUE(preview.seeks.empty()); // no row selected
    Select({0});
    preview.seeks.clear();
    DragStartTo(110);
    EXPECT_EQ(preview.seeks.back(), 98000);
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:01:38");
    EXPECT_EQ(Row(0).ConvertDuration, "00:01:42");

    // A refused seek changes nothing else and bothers no one.
    preview.refuseSeeks = true;
    DragStartTo(6);
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:00:02");
    EXPECT_TRUE(errors.messages.empty());

    // The end handle never seeks.
    const std::size_t seeks = preview.seeks.size();
    DragEndTo(110);
    EXPECT_EQ(preview.seeks.size(), seeks);
}

TEST_F(TrimFixture, SelectingThePreviewsRowNeitherStopsNorMovesTheBar) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    list.Append(RowOf("/v/b.avi", "00:01:40"));
    Select({0});
    DragStartTo(110);
    DragEndTo(60);
    const TTrimState afterMoves = state;
    preview.fileName = "/v/a.avi";
    preview.stopped = 0;
    list.SetStartTime(0, "00:00:00"); // would lay out elsewhere
    Select({0});
    EXPECT_EQ(preview.stopped, 0);
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{110, 60}));

    // Another row: the preview stops and the bar follows; the values of the moves stay.
    Select({1});
    EXPECT_EQ(preview.stopped, 1);
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{1, 1}));
    EXPECT_EQ(state.TrimDurationSeconds, 100);
    EXPECT_EQ(state.TrimStartSeconds, afterMoves.TrimStartSeconds);
    EXPECT_EQ(state.TrimEndMark, afterMoves.TrimEndMark);
}

TEST_F(TrimFixture, FillClicksNudgeTheHandlesOutward) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    Select({0});
    const TFillClick ctrl{true, true, false, false};
    const TFillClick shift{true, false, true, false};
    const TFillClick plain{true, false, false, false};
    const TFillClick both{true, true, true, false};
    const TFillClick ctrlAlt{true, true, false, true};
    const TFillClick right{false, true, false, false};
    struct Case {
        TTrimBarLayout before;
        bool leftFill;
        TFillClick click;
        TTrimBarLayout after;
    };
    const Case cases[] = {
        {{1, 1}, true, ctrl, {1, 1}}, // the fill is not wider than the step
        {{2, 1}, true, ctrl, {1, 1}},
        {{20, 1}, true, plain, {15, 1}},
        {{20, 1}, true, shift, {10, 1}},
        {{20, 1}, true, both, {15, 1}}, // not exactly one modifier: 5
        {{20, 1}, true, ctrlAlt, {15, 1}},
        {{20, 1}, true, right, {20, 1}}, // only the left button
        {{10, 1}, true, shift, {10, 1}},
        {{1, 11}, false, shift, {1, 1}},
        {{1, 10}, false, shift, {1, 10}},
        {{1, 6}, false, plain, {1, 1}},
        {{1, 5}, false, plain, {1, 5}},
        {{110, 105}, true, ctrl, {109, 105}}, // a middle of 7: still clickable
        {{110, 106}, true, ctrl, {110, 106}}, // a middle of 6: nothing
        {{110, 106}, false, plain, {110, 106}},
    };
    for (const Case& c : cases) {
        editor.ResetTrimFills();
        editor.StartHandleDragged(c.before.Left);
        editor.EndHandleDragged(c.before.Right);
        ASSERT_EQ(editor.Layout(), c.before);
        if (c.leftFill)
            editor.Panel2MouseDown(c.click);
        else
            editor.Panel3MouseDown(c.click);
        EXPECT_EQ(editor.Layout(), c.after) << (c.leftFill ? "left" : "right") << " fill from L "
                                            << c.before.Left << " R " << c.before.Right;
    }
    // A click that moved the start handle set the start time; one that moved the end
    // handle, the end time.
    editor.ResetTrimFills();
    editor.StartHandleDragged(111);
    editor.Panel2MouseDown(ctrl);
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:01:38");
    editor.EndHandleDragged(11);
    editor.Panel3MouseDown(shift);
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:03:20");
    const TTrimBarLayout layout = editor.Layout();
    editor.Panel4MouseDown(plain);
    EXPECT_EQ(editor.Layout(), layout);
}

TEST_F(TrimFixture, EditValidationKeepsStartAndEndInsideTheDuration) {
    struct Case {
        const char* duration;
        const char* start;
        const char* end;
        const char* startAfter;
        const char* endAfter;
        const char* cut;
    };
    const Case cases[] = {
        {"00:03:20", "00:05:00", "00:03:20", "00:03:20", "00:03:20", "00:00:00"},
        {"00:03:20", "00:02:00", "00:01:00", "00:02:00", "00:02:00", "00:00:00"},
        {"00:03:20", "00:00:30", "00:10:00", "00:00:30", "00:03:20", "00:02:50"},
        {"00:03:20", "00:05:00", "00:02:00", "00:03:20", "00:03:20", "00:00:00"},
        {"00:03:20", "", "00:03:00", "00:00:00", "00:03:00", "00:03:00"},
        {"00:03:20", "00:01:00", "", "00:01:00", "00:03:20", "00:02:20"},
        {"00:03:20", "", "", "00:00:00", "00:03:20", "00:03:20"},
        {"00:03:20", "00:00:10", "00:00:40", "00:00:10", "00:00:40", "00:00:30"},
        {"00:03:20", "00:03:20", "00:03:20", "00:03:20", "00:03:20", "00:00:00"},
        {"30:00:00", "25:00:00", "29:59:59", "25:00:00", "29:59:59", "04:59:59"},
    };
    for (const Case& c : cases) {
        list.Clear();
        list.Append(RowOf("/v/a.avi", c.duration, c.start, c.end));
        Select({0});
        editor.dxTreeSourceFileInfoEdited();
        const std::string label = std::string(c.start) + " - " + c.end;
        EXPECT_EQ(Row(0).SourceFileStartTime, c.startAfter) << label;
        EXPECT_EQ(Row(0).SourceFileEndTime, c.endAfter) << label;
        EXPECT_EQ(Row(0).ConvertDuration, c.cut) << label;
    }
}

TEST_F(TrimFixture, EditValidationChecksOnlySelectedRowsAndSeeksTheLoadedPreview) {
    list.Append(RowOf("/v/a.avi", "00:03:20", "00:01:00", "00:09:00"));
    list.Append(RowOf("/v/b.avi", "00:03:20", "00:01:00", "00:09:00"));
    list.Append(RowOf("/v/c.avi", "00:03:20", "00:00:40", "00:09:00"));
    preview.active = true;
    Select({0, 2});
    editor.dxTreeSourceFileInfoEdited();
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:03:20");
    EXPECT_EQ(Row(1).SourceFileEndTime, "00:09:00");
    EXPECT_EQ(Row(2).SourceFileEndTime, "00:03:20");
    EXPECT_EQ(preview.seeks, (std::vector<std::int64_t>{60000, 40000}));

    // A refused seek: every row is still checked, then the user is told.
    list.SetEndTime(0, "00:09:00");
    list.SetEndTime(2, "00:09:00");
    preview.refuseSeeks = true;
    EXPECT_THROW(editor.dxTreeSourceFileInfoEdited(), TPreviewSeekError);
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:03:20");
    EXPECT_EQ(Row(2).SourceFileEndTime, "00:03:20");
}

TEST_F(TrimFixture, ATimeWithoutDigitsReachesTheGeneralErrorDisplayAndStaysAsStored) {
    list.Append(RowOf("/v/a.avi", "00:03:20", "0x:00:00", "00:03:20"));
    list.Append(RowOf("/v/b.avi", "00:03:20", "00:00:00", "00:09:00"));
    clavenor_test::FakeSourcePorts ports;
    clavenor_test::FakeInitDir initDir;
    TSourceFilePorts wired = ports.Ports(initDir);
    TSourceFileController controller(list,
                                     {wired.Probes, wired.ErrorInfo, errors, wired.Events, editor,
                                      preview, wired.OpenDialog, wired.BusyWindow, initDir});
    Select({0, 1});
    controller.CellEdited();
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("0x:00:00"), std::string::npos);
    EXPECT_EQ(Row(0).SourceFileStartTime, "0x:00:00");
    EXPECT_EQ(Row(1).SourceFileEndTime, "00:09:00"); // the rows after it are not checked

    // An end typed without digits in the seconds is the same.
    list.SetStartTime(0, "00:00:00");
    list.SetEndTime(0, "00:01:_5");
    controller.CellEdited();
    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_NE(errors.messages[1].find("00:01:_5"), std::string::npos);
}

TEST_F(TrimFixture, TheStartEditorEndsTheEditOfTheFocusedSelectedRow) {
    list.Append(RowOf("/v/a.avi", "00:03:20"));
    list.Append(RowOf("/v/b.avi", "00:03:20"));
    list.SetSelection({true, false}, 0);
    editor.dxtrlSourceFileStartTimeChange();
    EXPECT_FALSE(list.Focused().has_value());
    EXPECT_TRUE(list.IsSelected(0));
    list.SetSelection({true, false}, 1); // focused but not selected: stays
    editor.dxtrlSourceFileStartTimeChange();
    EXPECT_EQ(list.Focused(), std::optional<std::size_t>(1));
}

TEST_F(TrimFixture, CutSecondsOfAPath) {
    list.Append(RowOf("/v/Clip.avi", "00:03:20", "00:00:20", "00:01:00"));
    list.Append(RowOf("/v/other.avi", "00:03:20", "00:00:00", "00:03:00"));
    EXPECT_EQ(editor.GetCutSeconds("/v/Clip.avi"), 40);
    EXPECT_EQ(editor.GetCutSeconds("/v/CLIP.AVI"), 40); // ASCII case does not count
    EXPECT_EQ(editor.GetCutSeconds("/v/none.avi"), 0);
    list.SetStartTime(0, "20"); // not three fields: not counted
    EXPECT_EQ(editor.GetCutSeconds("/v/Clip.avi"), 60);
    list.SetEndTime(0, "00:00:10");
    list.SetStartTime(0, "00:00:30");
    EXPECT_EQ(editor.GetCutSeconds("/v/Clip.avi"), -20);
}

TEST_F(TrimFixture, TheBarIsToldOfEveryLayoutChange) {
    int told = 0;
    editor.SetOnLayoutChanged([&told] { ++told; });
    list.Append(RowOf("/v/a.avi", "00:03:20", "00:01:38"));
    Select({0});
    EXPECT_EQ(told, 1);
    editor.ResetTrimFills();
    EXPECT_EQ(editor.Layout(), (TTrimBarLayout{2, 2}));
    EXPECT_EQ(told, 2);
    editor.ResetTrimFills(); // no change, no word
    EXPECT_EQ(told, 2);
}

} // namespace
