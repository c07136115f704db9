#pragma once
// The side effects of the source list, behind small interfaces: its own dialogs and windows,
// and the trim bar and preview that the list drives. The dialogs and the event loop that
// other subsystems share ("Error Info", the general error display, the event pump) are in
// ports/.
// The application wires Qt implementations (sources/ui, shell/ui); tests wire fakes.
// Every call happens on the user-interface thread.

#include "ports/Dialogs.h"
#include "ports/Preview.h"

#include <functional>
#include <string>
#include <vector>

namespace clavenor {

// The trim editor's share: follow the selected row, shrink both outer fills of the bar to
// their minimum when the list has become empty, and check the times after the user edited a
// cell of the list.
class ITrimSync {
public:
    virtual ~ITrimSync() = default;
    virtual void SyncSelectedRow() = 0;
    virtual void ResetTrimFills() = 0;
    // An in-place edit of a cell (check box, start or end time) has ended.
    virtual void dxTreeSourceFileInfoEdited() = 0;
    // The value in the start time editor changed: the edit ends at once.
    virtual void dxtrlSourceFileStartTimeChange() = 0;
};

// The open dialog for source files (several files at once).
class IOpenDialog {
public:
    virtual ~IOpenDialog() = default;
    virtual void SetInitialDir(const std::string& folder) = 0;
    // Runs the dialog modally. True with the chosen paths, in the dialog's order; false when
    // the user cancelled (files is then left empty).
    virtual bool Execute(std::vector<std::string>& files) = 0;
    // The first path of the last choice the user accepted; empty before the first one. A
    // cancelled dialog leaves it unchanged.
    virtual std::string FileName() const = 0;
};

// The busy window shown while chosen files are added.
class IBusyWindow {
public:
    virtual ~IBusyWindow() = default;
    // The paths to add at the next showing (copied).
    virtual void SetFileList(const std::vector<std::string>& paths) = 0;
    // Shows the window modally. Shortly after it appears the window calls addFiles with the
    // stored paths and then closes itself, also when addFiles throws.
    virtual void
    ShowModal(const std::function<void(const std::vector<std::string>&)>& addFiles) = 0;
};

// Where the open dialog starts: the user settings' "InitDir".
class IInitDirStore {
public:
    virtual ~IInitDirStore() = default;
    // The folder to start the open dialog in, ending in "/".
    virtual std::string ReadInitDir() = 0;
    // Stores the folder of lastFileName (with its trailing "/"); stores nothing when
    // lastFileName is empty.
    virtual void SaveInitDir(const std::string& lastFileName) = 0;
};

// The stand-in until the trim bar is wired: it does nothing.
class TNoTrimSync final : public ITrimSync {
public:
    void SyncSelectedRow() override {}
    void ResetTrimFills() override {}
    void dxTreeSourceFileInfoEdited() override {}
    void dxtrlSourceFileStartTimeChange() override {}
};

} // namespace clavenor
