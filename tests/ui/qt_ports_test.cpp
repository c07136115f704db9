// The Qt message boxes behind ShowMessageBox and the stop questions: caption, icon by kind,
// buttons. Each box is answered from a timer while it runs.

#include "widgets/QtPorts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace clavenor;

namespace {

struct TSeenBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// Answers the next modal message box with button, remembering what it showed.
void AnswerNextBox(TSeenBox& seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Fail, and end any box that is up so the test fails instead of hanging in it.
            ADD_FAILURE() << "no modal message box is shown";
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<QMessageBox*>(widget); other && other->isVisible())
                    other->done(QMessageBox::Cancel);
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(button)->click();
    });
}

TEST(QtMessageBox, ShowsTheTextWithTheCaptionAndTheIconOfItsKind) {
    const std::pair<TMessageKind, QMessageBox::Icon> kinds[] = {
        {TMessageKind::Error, QMessageBox::Critical},
        {TMessageKind::Warning, QMessageBox::Warning},
        {TMessageKind::Question, QMessageBox::Question},
        {TMessageKind::Information, QMessageBox::Information}};
    TQtMessageBox boxes;
    for (const auto& [kind, icon] : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        TSeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        boxes.ShowMessageBox("This is a read-only path.", kind);
        EXPECT_EQ(seen.Caption, "Clavenor");
        EXPECT_EQ(seen.Text, "This is a read-only path.");
        EXPECT_EQ(seen.Icon, icon);
        EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
    }
}

TEST(QtMessageBox, QuestionsOfferYesAndNoAndReturnTheAnswer) {
    TQtMessageBox boxes;
    for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        TSeenBox seen;
        AnswerNextBox(seen, answer);
        const bool yes = boxes.AskYesNo("Are you sure to stop processing ?");
        EXPECT_EQ(yes, answer == QMessageBox::Yes);
        EXPECT_EQ(seen.Caption, "Clavenor");
        EXPECT_EQ(seen.Text, "Are you sure to stop processing ?");
        EXPECT_EQ(seen.Buttons, QMessageBox::Yes | QMessageBox::No);
    }
}

} // namespace
