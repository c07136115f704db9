// A row's outcome in the source list: kept beside the row's seven fields, changed only by the
// job, gone with the row, and told to the view like any change of the row.

#include "core/RowOutcome.h"
#include "shell/JobProgressContext.h"
#include "sources/SourceFileList.h"
#include "support/SourceFakes.h"

#include <gtest/gtest.h>
#include <vector>

using namespace clavenor;

namespace {

TSourceFileRow RowFor(const std::string& path) {
    return {"True", path, "1 KB", "00:00:05", "00:00:00", "00:00:05", "00:00:05"};
}

// Counts the changes the view is told of, by row.
struct TChangeCounter : clavenor_test::TIgnoringListObserver {
    std::vector<std::size_t> changed;
    void RowChanged(std::size_t index) override { changed.push_back(index); }
};

TEST(RowOutcome, TheTextIsOneLineForEachOutcome) {
    using K = TRowOutcomeKind;
    EXPECT_EQ(OutcomeText({K::None, "", ""}), "");
    EXPECT_EQ(OutcomeText({K::Done, "/home/user/out/a clip.mp4", ""}),
              "Done: /home/user/out/a clip.mp4");
    EXPECT_EQ(OutcomeText({K::Done, "/out/b.mp4", "the output is 4.48 s long"}),
              "Done: /out/b.mp4 (the output is 4.48 s long)");
    EXPECT_EQ(OutcomeText({K::Failed, "", "/out/b.mp3: Permission denied"}),
              "Failed: /out/b.mp3: Permission denied");
    EXPECT_EQ(OutcomeText({K::Stopped, "", ""}), "Stopped before the end");
}

TEST(RowOutcome, TheListKeepsItBesideTheFieldsUntilTheRowGoes) {
    TSourceFileList list;
    TChangeCounter counter;
    list.SetObserver(&counter);
    for (const char* path : {"/v/a.avi", "/v/b.avi", "/v/c.avi"})
        list.Append(RowFor(path));
    const std::vector<TSourceFileRow> fields = list.Rows();

    const TRowOutcome failed{TRowOutcomeKind::Failed, "", "/out/b.mp4: Permission denied"};
    list.SetOutcome(1, failed);
    EXPECT_EQ(counter.changed, std::vector<std::size_t>{1});
    list.SetOutcome(1, failed);
    EXPECT_EQ(counter.changed.size(), 1u) << "the same outcome again changes nothing";
    EXPECT_EQ(list.Rows()[1].SourceFileName, fields[1].SourceFileName);
    EXPECT_EQ(list.Rows()[1].ConvertDuration, fields[1].ConvertDuration);

    // Edits, selection and removing other rows leave it with its row.
    list.SetChecked(1, false);
    list.SetStartTime(1, "00:00:01");
    list.SetSelected(1, true);
    list.Delete(0);
    EXPECT_EQ(list.Outcome(0), failed);
    EXPECT_EQ(list.Outcome(1), TRowOutcome{});

    // Removed and added again, the file starts without an outcome.
    list.Delete(0);
    list.Append(RowFor("/v/b.avi"));
    EXPECT_EQ(list.Outcome(1), TRowOutcome{});
    list.SetOutcome(1, failed);
    list.Clear();
    list.Append(RowFor("/v/b.avi"));
    EXPECT_EQ(list.Outcome(0), TRowOutcome{});
    list.SetObserver(nullptr);
}

TEST(RowOutcome, TheJobReachesTheRowByItsPathAndARemovedRowIsLeftAlone) {
    TSourceFileList list;
    list.Append(RowFor("/v/a.avi"));
    list.Append(RowFor("/v/A.avi"));
    TJobSourceRows rows(list);
    const TRowOutcome done{TRowOutcomeKind::Done, "/out/A.mp4", ""};
    rows.SetRowOutcome("/v/A.avi", done);
    EXPECT_EQ(list.Outcome(0), TRowOutcome{}) << "paths are compared exactly";
    EXPECT_EQ(list.Outcome(1), done);
    rows.SetRowOutcome("/v/gone.avi", done); // removed while the job ran
    EXPECT_EQ(list.Count(), 2u);
}

} // namespace
