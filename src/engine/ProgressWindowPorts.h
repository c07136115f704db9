#pragma once
// What the progress window (TfrmConverting) reaches outside itself: its two stop commands.
// Everything it shows comes with the job's calls (IProgressWindowPort in engine/JobPorts.h);
// its yes/no questions go through IQuestionPort (ports/Dialogs.h).

namespace clavenor {

class IProgressWindowContext {
public:
    virtual ~IProgressWindowContext() = default;
    // The Stop button, confirmed: the main window is given back to the user, then the stop
    // flag, row index past the end, encoders stopped.
    virtual void Stop() = 0;
    // The close command, confirmed: as Stop but without the stop flag, so the post-job
    // actions still run.
    virtual void Close() = 0;
};

} // namespace clavenor
