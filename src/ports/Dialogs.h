#pragma once
// The dialogs that several subsystems show, behind small interfaces: message boxes,
// yes/no questions, the text prompt, the general error display, the folder browser and the "Error
// Info" dialog. The app wires Qt implementations (widgets/); tests wire fakes. Every call happens
// on the user-interface thread and returns when the user has answered.

#include <string>

namespace clavenor {

// The icon of a message box.
enum class TMessageKind { Error, Warning, Question, Information };

// ShowMessageBox: OK button, the application title as caption, the icon of the kind.
class IMessageBoxPort {
public:
    virtual ~IMessageBoxPort() = default;
    virtual void ShowMessageBox(const std::string& text, TMessageKind kind) = 0;
};

// A question with Yes and No, captioned with the application title. True for Yes.
class IQuestionPort {
public:
    virtual ~IQuestionPort() = default;
    virtual bool AskYesNo(const std::string& question) = 0;
};

// A modal text prompt with OK and Cancel, captioned with the application title.
class ITextPrompt {
public:
    virtual ~ITextPrompt() = default;
    // Shows prompt with text in the edit field. On OK sets text to what the field holds and
    // returns true; on Cancel returns false and leaves text alone.
    virtual bool AskText(const std::string& prompt, std::string& text) = 0;
};

// The general error display: an error that ended a command, shown with its text.
class IGeneralErrorDisplay {
public:
    virtual ~IGeneralErrorDisplay() = default;
    virtual void ShowError(const std::string& message) = 0;
};

// The desktop's folder browser.
class IFolderBrowser {
public:
    virtual ~IFolderBrowser() = default;
    // Shows the browser with prompt, offering file-system folders only. On a choice, sets
    // folder to it and returns true; false when the user cancelled.
    virtual bool BrowseForFolder(const std::string& prompt, std::string& folder) = 0;
};

// The "Error Info" dialog: tells the user that a file could not be read and offers a codec
// download. Modal: returns when the user has closed it.
class IErrorInfo {
public:
    virtual ~IErrorInfo() = default;
    virtual void ShowErrorInfo() = 0;
};

} // namespace clavenor
