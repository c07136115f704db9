// The "Error Info" dialog.
#include "platform/CodecLink.h"
#include "support/FakeDesktopServices.h"
#include "widgets/CodeErrorForm.h"

#include "support/UiHelpers.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

TEST(CodeErrorForm, TellsTheFileCouldNotBeReadAndOpensTheCodecDownload) {
    QWidget owner;
    owner.show();
    TFakeDesktopServices desktop;
    TFrmCodeErrorForm form(desktop, &owner);

    EXPECT_EQ(form.windowTitle(), "Error Info");
    // The size and the OK button's rectangle are checked exactly, so any change to the dialog's
    // layout shows up here.
    EXPECT_EQ(form.size(), QSize(413, 96));
    EXPECT_EQ(LabelText(form, "Label1"),
              "Files reading error! Please check your files or install a new codec.You can "
              "click the link to download the lastest codec.");
    EXPECT_EQ(LabelText(form, "Label2"), "(Click here to down)");
    const auto* ok = form.findChild<QPushButton*>("BitBtn1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(328, 61, 75, 25));

    // open() shows the dialog window-modally and returns at once, unlike exec(), so the test can
    // go on clicking in it.
    form.open();
    auto* link = form.findChild<QLabel*>("Label2");
    EXPECT_TRUE(form.rect().contains(link->geometry())); // the link stays inside the dialog
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // The click goes straight to the label as a press and a release, and the fake desktop records
    // the address it was asked to open.
    Click(link, link->rect().center());
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{kCodecDownloadAddress}));
    EXPECT_TRUE(form.isVisible()); // the link leaves the dialog open

    // A click at 10,10 falls inside the 75 by 25 button, which accepts and hides the dialog.
    Click(form.findChild<QPushButton*>("BitBtn1"), QPoint(10, 10));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
