/*
 * Builds the Demo window by hand: a picture on the left and four buttons on the right, whose
 * commands are registered by name and call the reports or the preview component. The form owns
 * both components and gives the reports the preview through SetPreview before any button can run.
 * Three handlers ask for a file through Prompts with the settings from OpenDialog1, and they do
 * nothing when no file is chosen.
 */
#include "testunit.h"

#include "namedcommands.h"
#include "quillpreview.h"
#include "quillreports.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function; the
// constructor calls it before loading the picture from :/demo/demo.svg.
static void initDemoResources()
{
    Q_INIT_RESOURCE(demo);
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent), m_preview(std::make_unique<TQuillPreview>()),
      m_reports(std::make_unique<TQuillReports>())
{
    initDemoResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Demo"));
    setFixedSize(199, 138);
    m_reports->SetPreview(m_preview.get());

    auto *picture = new QLabel(this);
    picture->setGeometry(4, 4, 101, 109);
    picture->setPixmap(QPixmap(QStringLiteral(":/demo/demo.svg")));
    picture->setScaledContents(true);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Buttons sit 28 pixels apart, at y 8, 36, 64 and 92, in a column starting at x 108.
    const auto button = [this](const char *name, const QString &caption, int row,
                               const char *handlerName, void (TForm1::*handler)()) {
        auto *pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QLatin1String(name));
        pushButton->setGeometry(108, 8 + 28 * row, 85, 25);
        NamedCommands::bind(pushButton, NamedCommands::add(this, handlerName, handler));
        return pushButton;
    };
    Button1 = button("Button1", tr("New Report"), 0, "Button1Click", &TForm1::Button1Click);
    Button2 = button("Button2", tr("Preview Report"), 1, "Button2Click", &TForm1::Button2Click);
    Button3 = button("Button3", tr("Load Report"), 2, "Button3Click", &TForm1::Button3Click);
    Button4 = button("Button4", tr("Print Report"), 3, "Button4Click", &TForm1::Button4Click);

    // The buttons were sized for the Windows dialog font; where the captions need more room here,
    // the buttons and the form grow to the right rather than cut them off.
    int buttonWidth = 85;
    for (const QPushButton *pushButton : {Button1, Button2, Button3, Button4})
        buttonWidth = std::max(buttonWidth, pushButton->sizeHint().width());
    for (QPushButton *pushButton : {Button1, Button2, Button3, Button4})
        pushButton->resize(buttonWidth, 25);
    // With 85-pixel buttons, 108 + 85 + 6 is 199, the form's first width; a caption needing 100
    // pixels widens the form to 214.
    setFixedSize(std::max(199, 108 + buttonWidth + 6), 138);
    // In the middle of the screen, also where no window manager places new windows.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
}

TForm1::~TForm1() = default;

FileDialogOptions TForm1::OpenDialog1()
{
    FileDialogOptions options;
    // Filter entries come as description|pattern pairs: Quill Reports files and backups.
    options.filter = QStringLiteral("Quill Reports|*.QLR|Backup|*.BAK");
    options.defaultExt = QStringLiteral("*.QLR");
    return options;
}

void TForm1::Button1Click()
{
    m_reports->NewReport();
}

void TForm1::Button2Click()
{
    // No file comes back when the dialog is cancelled, and then nothing is done.
    if (const std::optional<QString> file = Prompts::instance().OpenDialog(OpenDialog1()))
        m_preview->PreviewFromFile(*file);
}

void TForm1::Button3Click()
{
    if (const std::optional<QString> file = Prompts::instance().OpenDialog(OpenDialog1()))
        m_reports->LoadReport(*file);
}

void TForm1::Button4Click()
{
    if (const std::optional<QString> file = Prompts::instance().OpenDialog(OpenDialog1()))
        m_preview->PrintFromFile(*file);
}
