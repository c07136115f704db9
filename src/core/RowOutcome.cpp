#include "core/RowOutcome.h"

namespace clavenor {

std::string OutcomeText(const TRowOutcome& outcome) {
    switch (outcome.Kind) {
    case TRowOutcomeKind::Done:
        // A file made shorter than asked carries the encoder's note.
        return "Done: " + outcome.OutputPath +
               (outcome.Reason.empty() ? "" : " (" + outcome.Reason + ")");
    case TRowOutcomeKind::Failed:
        return "Failed: " + outcome.Reason;
    case TRowOutcomeKind::Stopped:
        return "Stopped before the end";
    case TRowOutcomeKind::None:
        break;
    }
    return {};
}

} // namespace clavenor
