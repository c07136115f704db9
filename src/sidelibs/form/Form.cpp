// Form.so: Clavenor's about box, shown modally by ShowAboutForm (sidelibs/SideLibraryAbi.h)
// in the skin of the main window: the dark slate body, the program's logo from the skin
// pictures that the program carries (":/skin/logo.png"), white text and a blue OK button.
//
// The library is loaded for one call and released after it: it defines no QObject class of
// its own and leaves nothing behind in the application (the dialog and everything in it are
// gone when the call returns), and no exception leaves the call.

#include "sidelibs/SideLibraryAbi.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstddef>
#include <type_traits>

namespace {

const QColor kBody(0x3D, 0x41, 0x4D);
const QColor kHead(0x4E, 0x58, 0x6C);
const QColor kText(0xF2, 0xF5, 0xF9);
const QColor kDimText(0xA8, 0xB4, 0xC4);

QString Text(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The dialog's body: a band of lighter slate behind the logo over the window colour.
class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* owner) : QDialog(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kBody);
        QLinearGradient band(0, 0, 0, 150);
        band.setColorAt(0, kHead);
        band.setColorAt(1, kBody);
        p.fillRect(QRect(0, 0, width(), 150), band);
    }
};

QLabel* AddLabel(QVBoxLayout& layout, const QString& text, const QColor& colour, int pixelSize,
                 bool bold = false) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setVisible(!text.isEmpty());
    layout.addWidget(label);
    return label;
}

void ShowBox(TClavenorSoftInfo info, const TClavenorAboutExtra* extra) {
    // Fields of the extra record that the caller's record is long enough to hold.
    QWidget* owner = nullptr;
    QString fileVersion;
    if (extra && extra->StructSize >= offsetof(TClavenorAboutExtra, OwnerWindow) + sizeof(void*))
        owner = static_cast<QWidget*>(extra->OwnerWindow);
    if (extra && extra->StructSize >= sizeof(TClavenorAboutExtra))
        fileVersion = Text(extra->FileVersion);

    const QString product =
        Text(info.ProductName).isEmpty() ? QString("Clavenor") : Text(info.ProductName);
    TAboutBox box(owner);
    box.setObjectName("FrmAboutForm");
    box.setWindowTitle("About " + product);
    box.setWindowModality(Qt::ApplicationModal);
    // A title and a close button only: the box has one size.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(28, 18, 28, 18);
    layout->setSpacing(8);

    const QPixmap logo(":/skin/logo.png");
    if (!logo.isNull()) {
        auto* picture = new QLabel;
        picture->setObjectName("imgLogo");
        picture->setPixmap(logo);
        picture->setAlignment(Qt::AlignHCenter);
        layout->addWidget(picture);
    } else {
        AddLabel(*layout, product, kText, 28, true)->setObjectName("lblProduct");
    }

    QString version = "Version " + Text(info.ProductVersion);
    if (!fileVersion.isEmpty())
        version += " (" + fileVersion + ")";
    AddLabel(*layout, version, kText, 14, true)->setObjectName("lblVersion");
    layout->addSpacing(6);
    AddLabel(*layout, Text(info.InfoText0), kText, 13)->setObjectName("lblInfoText0");
    AddLabel(*layout, Text(info.InfoText2), kText, 13)->setObjectName("lblInfoText2");
    AddLabel(*layout, Text(info.InfoText7), kDimText, 12)->setObjectName("lblInfoText7");
    layout->addSpacing(6);
    AddLabel(*layout, "Home page: " + Text(info.HomePage), kDimText, 12)
        ->setObjectName("lblHomePage");
    AddLabel(*layout, "Support: " + Text(info.SupportEmail), kDimText, 12)
        ->setObjectName("lblSupportEmail");
    layout->addSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK");
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(
        "QPushButton { color: white; font-weight: bold; min-width: 84px; min-height: 26px;"
        " border: 1px solid #143F7E; border-radius: 5px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5CA8F5, stop:1 #1F5FB8); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #74B6F8, stop:1 #2B6DC6); }"
        "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #1F5FB8, stop:1 #5CA8F5); }");
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The wrapped texts decide the height at the box's width.
    constexpr int kWidth = 440;
    box.setFixedSize(kWidth, layout->totalHeightForWidth(kWidth));
    box.exec();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
ShowAboutForm(void* application, TClavenorSoftInfo info, const TClavenorAboutExtra* extra) {
    // The program's application object: without it there is nothing to show a window in.
    if (!application || application != QCoreApplication::instance() ||
        !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    try {
        ShowBox(info, extra);
    } catch (...) {
        // Nothing may cross the C boundary; a box that failed is simply not shown.
    }
}

static_assert(std::is_same_v<decltype(&ShowAboutForm), TShowAboutFormFunction>);
