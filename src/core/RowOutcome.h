#pragma once
// What became of a source row the last time it was converted: done (with the file it made),
// failed (with the encoder's reason in one line) or stopped. The source list keeps one per
// row beside the row's seven fields, for as long as the row lives; nothing of it is saved.

#include <string>

namespace clavenor {

enum class TRowOutcomeKind {
    None,    // not converted in this run of the program, or being converted again
    Done,    // the encoder made OutputPath
    Failed,  // the encoder could not make the file; Reason says why
    Stopped, // the user stopped the job during this row
};

struct TRowOutcome {
    TRowOutcomeKind Kind = TRowOutcomeKind::None;
    std::string OutputPath; // Done: the file made
    // Failed: why, in one line, the encoder's own words where it gave them; Done: the
    // encoder's note on a file it made shorter than asked, else empty.
    std::string Reason;

    bool operator==(const TRowOutcome&) const = default;
};

// The one line a row's tooltip and accessible description give: "Done: <output path>" (with
// the note in brackets after it), "Failed: <reason>", "Stopped before the end"; "" for None.
std::string OutcomeText(const TRowOutcome& outcome);

} // namespace clavenor
