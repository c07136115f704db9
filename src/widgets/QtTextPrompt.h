#pragma once
// The text prompt over Qt's input dialog: captioned with the application title, OK and
// Cancel, over the window that asks.

#include "ports/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace clavenor {

class TQtTextPrompt final : public ITextPrompt {
public:
    // The prompt is centred on owner when set (and it still exists).
    void SetOwner(QWidget* owner) { Owner = owner; }
    bool AskText(const std::string& prompt, std::string& text) override;

private:
    QPointer<QWidget> Owner;
};

} // namespace clavenor
