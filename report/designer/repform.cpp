/*
 * Implements the designer's main window. The constructor builds the menu, the two tool bars and
 * the work area, where the report editor sits at 28,28 inside a silver area with rulers along its
 * top and left. It then lays these out, starts a one-second timer and installs the window as an
 * application-wide event filter. Each command is registered by handler name through NamedCommands,
 * and a menu entry and a tool button can share one QAction. The event filter routes Delete, wheel,
 * surface and resize events, and many tool handlers end any caption edit before calling the report
 * editor. NewReportCreate and LoadReportFromFile run the window modally, with TRepForm::RepForm
 * pointing at it meanwhile.
 */
#include "repform.h"

#include "captionedit.h"
#include "checkreportform.h"
#include "designerdialogs.h"
#include "labelfit.h"
#include "rulerimage.h"

#include "modalexec.h"
#include "namedcommands.h"
#include "opform.h"
#include "prompts.h"
#include "quillpreview.h"
#include "replabel.h"
#include "reportfont.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

// The resources of a static library are registered by name from code that is linked in.
static void initDesignerResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits at global
    // scope rather than in the anonymous namespace below.
    Q_INIT_RESOURCE(designer);
}

// Points at the running designer window while NewReportCreate or LoadReportFromFile runs it, and
// is null otherwise.
TRepForm *TRepForm::RepForm = nullptr;

namespace {

QIcon designerIcon(const QString &name)
{
    // Icons are read from the registered resources under ":/designer/icons/<name>.svg".
    return QIcon(QStringLiteral(":/designer/icons/%1.svg").arg(name));
}

// The silver of the scroll area and the ruler edges.
constexpr QRgb Silver = qRgb(192, 192, 192);

QFrame *rulerPanel(QWidget *parent, const char *name)
{
    // A sunken white frame for a ruler image. Its 4-pixel line narrows its contentsRect, which the
    // ruler then fills.
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(4);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TRepForm::TRepForm(QWidget *parent) : QDialog(parent)
{
    // Resources come first, because buildMenu and buildToolBars load icons from them.
    initDesignerResources();
    setObjectName(QStringLiteral("RepForm"));
    setWindowTitle(tr("Quill Reports V0.20 : (Nothing Loaded)"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1024, 768);
    // buildMenu must run before buildToolBars, because the Preview tool button reuses the Preview1
    // action created there.
    buildMenu();
    buildToolBars();
    buildWorkArea();
    buildHistory();
    recordCommands();
    buildStatusBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu bar is the layout's menu bar, above Panel1's tool bars; the scroll area takes the
    // spare space between them and the bottom scroll bar.
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Panel1);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(ScrollBox1, 1);
    middle->addWidget(Panel4);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel5);
    layout->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks once a second into Timer1Timer; FormClose stops it and restarts it on Cancel.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TRepForm::Timer1Timer);
    Timer1->start();

    // Key preview: the window sees the Delete key before the focused control.
    qApp->installEventFilter(this);
    // Routes caption editing of any band to this window's editor. The destructor clears the hook,
    // so no band calls into a destroyed window.
    TRepEdit::captionEditorHook()
        = [this](TRepEdit &band, TRepLabel &label) { StartCaptionEdit(band, label); };
    bindDesignerDialogs();
    // FormCreate runs last, once the menus it updates exist.
    FormCreate();
}

TRepForm::~TRepForm()
{
    // The filter is removed first, so no application event reaches a window being torn down.
    qApp->removeEventFilter(this);
    // The history's signals reach the Edit menu's commands, which go before it otherwise.
    delete m_undo;
    m_undo = nullptr;
    TRepEdit::captionEditorHook() = nullptr;
    // FormDestroy saves the history before the report is reset.
    FormDestroy();
    // The report goes before the scroll area that is its parent widget.
    m_report.reset();
}

QAction *TRepForm::menuCommand(QMenu *menu, const char *handlerName, const QString &caption,
                               void (TRepForm::*handler)())
{
    // The action comes from NamedCommands under handlerName; the caller keeps it to add shortcuts
    // and icons.
    QAction *action = NamedCommands::add(this, handlerName, handler);
    action->setText(caption);
    menu->addAction(action);
    return action;
}

void TRepForm::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = MainMenu1->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    New1 = menuCommand(file, "New1Click", tr("&New"), &TRepForm::New1Click);
    New1->setShortcut(QKeySequence::New);
    New1->setIcon(designerIcon(QStringLiteral("new")));
    CreateFrom1
        = menuCommand(file, "CreateFrom1Click", tr("Create From..."), &TRepForm::CreateFrom1Click);
    CreateFrom1->setEnabled(false);
    // Load is a submenu, not an action: Load Other comes first, followed by a separator named N2.
    Load1 = file->addMenu(designerIcon(QStringLiteral("open")), tr("Load"));
    Load1->setObjectName(QStringLiteral("Load1"));
    // These lambdas hand the action itself to the handler as Sender.
    Load2 = NamedCommands::add(this, "Load1Click", [this] { Load1Click(Load2); });
    Load2->setText(tr("&Load Other ..."));
    Load2->setShortcut(QKeySequence::Open);
    Load1->addAction(Load2);
    Load1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Save1 = NamedCommands::add(this, "Save1Click", [this] { Save1Click(Save1); });
    Save1->setText(tr("&Save"));
    Save1->setShortcut(QKeySequence::Save);
    Save1->setIcon(designerIcon(QStringLiteral("save")));
    file->addAction(Save1);
    SaveAs1 = NamedCommands::add(this, "SaveAs1Click", [this] { SaveAs1Click(SaveAs1); });
    SaveAs1->setText(tr("Save &As..."));
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addAction(SaveAs1);
    // The wizard has no command.
    ReportWizard1 = file->addAction(tr("&Report Wizard"));
    ReportWizard1->setObjectName(QStringLiteral("ReportWizard1"));
    ReportWizard1->setEnabled(false);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    Quit1 = menuCommand(file, "Quit1Click", tr("Quit"), &TRepForm::Quit1Click);

    QMenu *edit = MainMenu1->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("Edit2"));
    Undo1 = menuCommand(edit, "Undo1Click", tr("&Undo"), &TRepForm::Undo1Click);
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = menuCommand(edit, "Redo1Click", tr("&Redo"), &TRepForm::Redo1Click);
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator()->setObjectName(QStringLiteral("N4"));
    Cut1 = menuCommand(edit, "Cut1Click", tr("&Cut"), &TRepForm::Cut1Click);
    Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    Cut1->setIcon(designerIcon(QStringLiteral("cut")));
    Copy1 = menuCommand(edit, "Copy1Click", tr("C&opy"), &TRepForm::Copy1Click);
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Copy1->setIcon(designerIcon(QStringLiteral("copy")));
    Paste1 = menuCommand(edit, "Paste1Click", tr("&Paste"), &TRepForm::Paste1Click);
    Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    Paste1->setIcon(designerIcon(QStringLiteral("paste")));
    Delete1 = menuCommand(edit, "Delete1Click", tr("&Delete"), &TRepForm::Delete1Click);
    // The menu shows the key; the key itself is the window's (FormKeyDown), which also reaches
    // it from inside the caption editor.
    Delete1->setShortcut(QKeySequence(Qt::Key_Delete));
    Delete1->setShortcutContext(Qt::WidgetShortcut);
    edit->addSeparator()->setObjectName(QStringLiteral("N3"));
    SelectAll1
        = menuCommand(edit, "SelectAll1Click", tr("&Select All"), &TRepForm::SelectAll1Click);
    SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu *view = MainMenu1->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("View1"));
    ZoomIn1 = menuCommand(view, "ZoomIn1Click", tr("Zoom &In"), &TRepForm::ZoomIn1Click);
    // Ctrl and the plus key, with or without the Shift that some keyboards need for it.
    ZoomIn1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut1 = menuCommand(view, "ZoomOut1Click", tr("Zoom &Out"), &TRepForm::ZoomOut1Click);
    ZoomOut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ActualSize1
        = menuCommand(view, "ActualSize1Click", tr("&Actual Size"), &TRepForm::ActualSize1Click);
    ActualSize1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    QMenu *options = MainMenu1->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    Report1 = menuCommand(options, "Report1Click", tr("&Report"), &TRepForm::Report1Click);
    Tables1 = menuCommand(options, "Tables1Click", tr("&Tables"), &TRepForm::Tables1Click);

    QMenu *printing = MainMenu1->addMenu(tr("Printing"));
    printing->setObjectName(QStringLiteral("Printing1"));
    Print1 = menuCommand(printing, "Print1Click", tr("&Print"), &TRepForm::Print1Click);
    Print1->setShortcut(QKeySequence(Qt::Key_F8));
    // The Preview button of the tool bar runs the same command.
    Preview1
        = menuCommand(printing, "ToolButton9Click", tr("P&review"), &TRepForm::ToolButton9Click);
    Preview1->setShortcut(QKeySequence(Qt::Key_F9));
    CheckReport1 = menuCommand(printing, "CheckReport1Click", tr("Check Report"),
                               &TRepForm::CheckReport1Click);

    QMenu *quickFormat = MainMenu1->addMenu(tr("&Quick Format"));
    quickFormat->setObjectName(QStringLiteral("QuickFormat1"));
    Precent1 = menuCommand(quickFormat, "Precent1Click", tr("&Precent"), &TRepForm::Precent1Click);
    Currency1
        = menuCommand(quickFormat, "Currency1Click", tr("&Currency"), &TRepForm::Currency1Click);
    Fixed1 = menuCommand(quickFormat, "Fixed1Click", tr("&Fixed"), &TRepForm::Fixed1Click);
    General1 = menuCommand(quickFormat, "General1Click", tr("&General"), &TRepForm::General1Click);
    DDMMYY1 = menuCommand(quickFormat, "DDMMYY1Click", tr("DD/MM/YY"), &TRepForm::DDMMYY1Click);
    DDMMYYYY1
        = menuCommand(quickFormat, "DDMMYYYY1Click", tr("DD/MM/YYYY"), &TRepForm::DDMMYYYY1Click);
    quickFormat->addSeparator()->setObjectName(QStringLiteral("N5"));
    SizeToFit1 = menuCommand(quickFormat, "SizeToFit1Click", tr("Size to Fit"),
                             &TRepForm::SizeToFit1Click);
}

QToolButton *TRepForm::addButton(QToolBar *bar, const char *name, const QString &hint,
                                 const QString &icon, QAction *command)
{
    // The tooltip and icon are set on the action, so a menu entry that shares it, such as
    // Preview1, shows the same icon.
    command->setToolTip(hint);
    command->setIcon(designerIcon(icon));
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    // As its default action, the button follows the action's enabled state and triggers the action
    // on click.
    button->setDefaultAction(command);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

QToolButton *TRepForm::addButton(QToolBar *bar, const char *name, const QString &hint,
                                 const QString &icon, const char *handlerName,
                                 void (TRepForm::*handler)())
{
    QAction *command = NamedCommands::add(this, handlerName, handler);
    // Commands that exist only on the tool bar take their hint as their text as well.
    command->setText(hint);
    return addButton(bar, name, hint, icon, command);
}

void TRepForm::buildToolBars()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Fixed at 50 pixels to hold the two 16-pixel-icon tool bars stacked.
    Panel1->setFixedHeight(50);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar2 = new QToolBar(Panel1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setIconSize(QSize(16, 16));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(ToolBar1);
    panelLayout->addWidget(ToolBar2);

    QToolBar *bar = ToolBar1;
    BitBtn1 = addButton(bar, "BitBtn1", tr("New Report"), QStringLiteral("new"), "BitBtn1Click",
                        &TRepForm::BitBtn1Click);
    BitBtn2 = addButton(bar, "BitBtn2", tr("Open Existing Report"), QStringLiteral("open"),
                        "BitBtn2Click", &TRepForm::BitBtn2Click);
    BitBtn3 = addButton(bar, "BitBtn3", tr("Save Report"), QStringLiteral("save"),
                        "ToolButton4Click", &TRepForm::ToolButton4Click);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    SpeedButton1 = addButton(bar, "SpeedButton1", tr("Cut"), QStringLiteral("cut"), "eClick",
                             &TRepForm::eClick);
    SpeedButton2 = addButton(bar, "SpeedButton2", tr("Copy"), QStringLiteral("copy"), "fClick",
                             &TRepForm::fClick);
    SpeedButton3 = addButton(bar, "SpeedButton3", tr("Paste"), QStringLiteral("paste"), "gClick",
                             &TRepForm::gClick);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton8"));
    BitBtn4 = addButton(bar, "BitBtn4", tr("Add Text Label"), QStringLiteral("textlabel"),
                        "ToolButton5Click", &TRepForm::ToolButton5Click);
    BitBtn5 = addButton(bar, "BitBtn5", tr("Add Database Label"), QStringLiteral("dblabel"),
                        "ToolButton6Click", &TRepForm::ToolButton6Click);
    BitBtn6 = addButton(bar, "BitBtn6", tr("Add Picture"), QStringLiteral("picture"),
                        "ToolButton8ClickToolButton8Click",
                        &TRepForm::ToolButton8ClickToolButton8Click);
    BitBtn17 = addButton(bar, "BitBtn17", tr("Add Database Picture"), QStringLiteral("dbpicture"),
                         "aClick", &TRepForm::aClick);
    BitBtn7 = addButton(bar, "BitBtn7", tr("Add Calculation Label"), QStringLiteral("calc"),
                        "ToolButton19Click", &TRepForm::ToolButton19Click);
    BitBtn19 = addButton(bar, "BitBtn19", tr("Add System Label"), QStringLiteral("system"),
                         "BitBtn19Click", &TRepForm::BitBtn19Click);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton24"));
    BitBtn8 = addButton(bar, "BitBtn8", tr("Preview"), QStringLiteral("preview"), Preview1);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton26"));
    ToolButton10 = addButton(bar, "ToolButton10", tr("Align Left"), QStringLiteral("alignleft"),
                             "ToolButton10Click", &TRepForm::ToolButton10Click);
    ToolButton11 = addButton(bar, "ToolButton11", tr("Align Top"), QStringLiteral("aligntop"),
                             "ToolButton11Click", &TRepForm::ToolButton11Click);
    ToolButton12 = addButton(bar, "ToolButton12", tr("Align Bottom"), QStringLiteral("alignbottom"),
                             "ToolButton12Click", &TRepForm::ToolButton12Click);
    ToolButton13 = addButton(bar, "ToolButton13", tr("Align Right"), QStringLiteral("alignright"),
                             "ToolButton13Click", &TRepForm::ToolButton13Click);
    ToolButton14
        = addButton(bar, "ToolButton14", tr("Center Horizontaly"), QStringLiteral("centerh"),
                    "ToolButton14Click", &TRepForm::ToolButton14Click);
    ToolButton15 = addButton(bar, "ToolButton15", tr("Center Verticaly"), QStringLiteral("centerv"),
                             "ToolButton15Click", &TRepForm::ToolButton15Click);
    ToolButton17
        = addButton(bar, "ToolButton17", tr("Space Equally Vertical"), QStringLiteral("spacev"),
                    "ToolButton17Click", &TRepForm::ToolButton17Click);
    ToolButton18
        = addButton(bar, "ToolButton18", tr("Sapce Equally Horizontal"), QStringLiteral("spaceh"),
                    "ToolButton18Click", &TRepForm::ToolButton18Click);
    ToolButton20 = addButton(bar, "ToolButton20", tr("Snap to Grid"), QStringLiteral("snap"),
                             "ToolButton20Click", &TRepForm::ToolButton20Click);
    BitBtn20 = addButton(bar, "BitBtn20", tr("Grow to Largest"), QStringLiteral("grow"),
                         "BitBtn20Click", &TRepForm::BitBtn20Click);
    BitBtn21 = addButton(bar, "BitBtn21", tr("Shrink to Smallest"), QStringLiteral("shrink"),
                         "BitBtn21Click", &TRepForm::BitBtn21Click);
    // These alignment and sizing commands start disabled. Because the buttons follow their
    // actions, the buttons show greyed out too.
    for (QToolButton *button :
         {ToolButton10, ToolButton11, ToolButton12, ToolButton13, ToolButton14, ToolButton15,
          ToolButton17, ToolButton18, ToolButton20, BitBtn20, BitBtn21})
        button->defaultAction()->setEnabled(false);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton2 = addButton(bar, "ToolButton2", tr("Exit Quill Reports"), QStringLiteral("exit"),
                            "ToolButton2Click", &TRepForm::ToolButton2Click);

    bar = ToolBar2;
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(tr("Font"));
    ComboBox1->setMinimumContentsLength(18);
    // activated fires only on a user's pick, so the index that FormActivate sets does not change
    // the report's fonts.
    connect(ComboBox1, &QComboBox::activated, this, &TRepForm::ComboBox1Change);
    bar->addWidget(ComboBox1);
    ComboBox2 = new QComboBox(bar);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setToolTip(tr("Font Size"));
    // The point sizes offered; index 4 is "10", the size that FormActivate selects.
    for (const char *size : {"6", "7", "8", "9", "10", "11", "12", "13", "14", "16", "18", "20",
                             "24", "32", "48", "74"})
        ComboBox2->addItem(QLatin1String(size));
    connect(ComboBox2, &QComboBox::activated, this, &TRepForm::ComboBox2Change);
    bar->addWidget(ComboBox2);
    BitBtn9 = addButton(bar, "BitBtn9", tr("Left Justify Text"), QStringLiteral("justifyleft"),
                        "BitBtn9Click", &TRepForm::BitBtn9Click);
    BitBtn10 = addButton(bar, "BitBtn10", tr("Center Text"), QStringLiteral("justifycenter"),
                         "BitBtn10Click", &TRepForm::BitBtn10Click);
    BitBtn11 = addButton(bar, "BitBtn11", tr("Right Justify Text"), QStringLiteral("justifyright"),
                         "BitBtn11Click", &TRepForm::BitBtn11Click);
    BitBtn12 = addButton(bar, "BitBtn12", tr("Color"), QStringLiteral("color"), "BitBtn12Click",
                         &TRepForm::BitBtn12Click);
    BitBtn13 = addButton(bar, "BitBtn13", tr("Bold"), QStringLiteral("bold"), "BitBtn13Click",
                         &TRepForm::BitBtn13Click);
    BitBtn14 = addButton(bar, "BitBtn14", tr("Underline"), QStringLiteral("underline"),
                         "BitBtn14Click", &TRepForm::BitBtn14Click);
    BitBtn15 = addButton(bar, "BitBtn15", tr("Italics"), QStringLiteral("italic"), "BitBtn15Click",
                         &TRepForm::BitBtn15Click);
    BitBtn16 = addButton(bar, "BitBtn16", tr("Resize Label"), QStringLiteral("resize"),
                         "BitBtn16Click", &TRepForm::BitBtn16Click);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton48"));
    SpeedButton4 = addButton(bar, "SpeedButton4", tr("Add Band"), QStringLiteral("addband"),
                             "SpeedButton4Click", &TRepForm::SpeedButton4Click);
    SpeedButton5 = addButton(bar, "SpeedButton5", tr("Delete Band"), QStringLiteral("deleteband"),
                             "SpeedButton5Click", &TRepForm::SpeedButton5Click);
    SpeedButton6 = addButton(bar, "SpeedButton6", tr("Move Band Up One"), QStringLiteral("bandup"),
                             "SpeedButton6Click", &TRepForm::SpeedButton6Click);
    SpeedButton7
        = addButton(bar, "SpeedButton7", tr("Move Band To Bottom"), QStringLiteral("bandbottom"),
                    "SpeedButton7Click", &TRepForm::SpeedButton7Click);
}

void TRepForm::buildWorkArea()
{
    // A plain widget, not a QScrollArea: scrolling goes through the two scroll bars and through
    // the wheel handling in eventFilter.
    ScrollBox1 = new QWidget(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAutoFillBackground(true);
    QPalette silver = ScrollBox1->palette();
    silver.setColor(QPalette::Window, QColor(Silver));
    ScrollBox1->setPalette(silver);
    ScrollBox1->setMinimumSize(100, 100);

    m_report = std::make_unique<TReportEditor>();
    // m_report owns the editor; ScrollBox1 only shows it as a child widget.
    m_report->setParent(ScrollBox1);
    // At 28,28 the editor leaves the top and left strips to the rulers, and the 29-pixel ruler
    // panels overlap it by one pixel.
    m_report->SetBounds(28, 28, TReportEditor::DefaultWidth, TReportEditor::DefaultHeight);
    m_report->SetName(QStringLiteral("ReportEditor1"));
    m_report->show();

    Panel2 = rulerPanel(ScrollBox1, "Panel2");
    // The top ruler starts at x 28 and is 29 high; the left ruler starts at y 28 and is 29 wide.
    // The 29-pixel corner square at 0,0 holds the about button.
    Panel2->setGeometry(28, 0, 1005, 29);
    Image1 = new RulerImage(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Panel2->contentsRect());
    Panel3 = rulerPanel(ScrollBox1, "Panel3");
    Panel3->setGeometry(0, 28, 29, 1011);
    Image2 = new RulerImage(Panel3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(Panel3->contentsRect());

    Button1 = new QPushButton(ScrollBox1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(0, 0, 29, 29);
    Button1->setIcon(designerIcon(QStringLiteral("about")));
    Button1->setAutoDefault(false);
    // NoFocus keeps a click on this button from taking focus away from the surface or the caption
    // editor.
    Button1->setFocusPolicy(Qt::NoFocus);
    NamedCommands::bind(Button1, NamedCommands::add(this, "Button1Click", &TRepForm::Button1Click));

    Edit1 = new CaptionEdit(ScrollBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The caption editor's key and exit callbacks feed Edit1KeyDown and Edit1Exit; the editor
    // stays hidden until a caption is edited.
    Edit1->onKeyDown = [this](quint16 &key) { Edit1KeyDown(key); };
    Edit1->onExit = [this] { Edit1Exit(); };
    Edit1->setFrame(false);
    Edit1->hide();

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(21);
    // Each scroll bar sits in its own panel. Resizes of the panels reach Panel4Resize and
    // Panel5Resize through the event filter installed below.
    ScrollBar1 = new QScrollBar(Qt::Vertical, Panel4);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(3, 4, 16, 100);
    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(23);
    ScrollBar2 = new QScrollBar(Qt::Horizontal, Panel5);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setGeometry(4, 3, 100, 16);
    for (QScrollBar *bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 100);
        bar->setSingleStep(1);
        bar->setPageStep(200);
    }
    // valueChanged fires for drags, steps and setValue calls alike.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TRepForm::ScrollBar1Scroll);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TRepForm::ScrollBar2Scroll);
    Panel4->installEventFilter(this);
    Panel5->installEventFilter(this);
}

void TRepForm::FormCreate()
{
    AppDir = DesignerFiles::settingsDirectory();
    LoadName.clear();
    // On failure, load returns a message. The message is shown, and the designer opens with
    // whatever history it holds.
    if (const std::optional<QString> error
        = m_history.load(AppDir + QLatin1String(DesignerFiles::HistoryFileName)))
        Prompts::instance().ShowMessage(
            tr("Cannot open file \"%1\". %2")
                .arg(AppDir + QLatin1String(DesignerFiles::HistoryFileName), *error));
    UpDateMenus(QString());
}

void TRepForm::FormShow()
{
    ToolBar1->update();
    ToolBar2->update();
}

void TRepForm::FormActivate()
{
    // Runs once, on the first activation only.
    BackCount = 0;
    BackTime = 5;
    readSettings();
    RepBusy = false;
    GetFontNames();
    // New labels take the report's default family, not whichever name sorts first.
    ComboBox1->setCurrentIndex(ComboBox1->findText(QLatin1String(TRepLabel::DefaultFontName)));
    ComboBox2->setCurrentIndex(4);
    // Cleared last, so none of the setup above marks the report as changed.
    RepChanged = false;
}

void TRepForm::FormPaint()
{
    drawRulers();
}

bool TRepForm::FormClose()
{
    // No backup tick runs while the save prompt is up.
    Timer1->stop();
    if (RepChanged) {
        const TModalResult answer = Prompts::instance().MessageDlg(
            tr("Report is not saved. Save now?"), mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel) {
            // The designer stays open: its backups go on.
            Timer1->start();
            return false;
        }
        if (answer == mrYes) {
            // After saving, RepFileName is cleared. Answering No closes without saving.
            Save1Click(this);
            RepFileName.clear();
        }
    }
    // Reached on Yes, on No, or when nothing changed; returning true lets closeEvent finish the
    // dialog.
    writeSettings();
    return true;
}

void TRepForm::FormDestroy()
{
    m_history.save(AppDir + QLatin1String(DesignerFiles::HistoryFileName));
    RepFileName.clear();
}

void TRepForm::FormKeyDown(quint16 &Key)
{
    // 46 is the code that eventFilter passes for Qt::Key_Delete; other keys pass through
    // untouched.
    if (Key != 46)
        return;
    if (m_report) {
        m_report->DeleteSelectComps();
        recordChange(tr("Delete"));
    }
    // Cleared even without a report, so the key counts as handled either way.
    Key = 0;
}

bool TRepForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Returning from the program's own dialogs does not count here: their results (a
        // label's properties, the tables) must not lose the mark of unsaved changes.
        m_activated = true;
        FormActivate();
    } else if (event->type() == QEvent::WindowActivate) {
        // Back from a dialog that a surface event opened: its result is the step.
        scheduleSurfaceCheckpoint();
    }
    // The tool bars are repainted on every Show, not only the first.
    if (event->type() == QEvent::Show)
        FormShow();
    return QDialog::event(event);
}

bool TRepForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of every object in the application, so each branch first narrows
    // them to this window's widgets.
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Delete inside this window goes to FormKeyDown and is swallowed, so the focused control,
        // the caption editor included, never receives it. Delete in other windows is left alone.
        if (keyEvent->key() == Qt::Key_Delete && widget && widget->window() == this) {
            quint16 key = 46;
            FormKeyDown(key);
            return true;
        }
    }
    if (event->type() == QEvent::Wheel && ScrollBox1 && m_report) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == ScrollBox1 || ScrollBox1->isAncestorOf(widget))) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            // Ctrl with the wheel zooms and a plain wheel scrolls; either way the event goes no
            // further.
            if (wheel->modifiers().testFlag(Qt::ControlModifier))
                zoomByWheel(*wheel);
            else
                scrollByWheel(*wheel);
            return true;
        }
    }
    if (isOnSurface(watched)) {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseMove) {
            // The pointer is mapped into the report's coordinates, and unitsAt turns it into
            // report units for showPointer.
            showPointer(m_report->unitsAt(widget->mapTo(
                m_report.get(), static_cast<QMouseEvent *>(event)->position().toPoint())));
            showSelection();
        }
        // Every surface event, not only mouse moves, passes through noteSurfaceEvent before arrow
        // keys are considered.
        noteSurfaceEvent(widget, event);
        // A plain arrow key that moved the selection is consumed; other keys go on to the control.
        if (event->type() == QEvent::KeyPress && moveByPlainArrow(*static_cast<QKeyEvent *>(event)))
            return true;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == Panel4)
            Panel4Resize();
        else if (watched == Panel5)
            Panel5Resize();
    }
    // The grid surface is updated whenever the report or the scroll area moves or is resized.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_report
        && (watched == m_report.get() || watched == ScrollBox1))
        updateGridSurface();
    return QDialog::eventFilter(watched, event);
}

void TRepForm::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // done(Accepted) ends the modal run, so every close that FormClose allows reports Accepted.
    QDialog::done(QDialog::Accepted);
}

void TRepForm::reject()
{
    // The window is a dialog only to run modally: Esc, which a dialog turns into reject(), does
    // not close it. Quit, Exit and the title bar close it through closeEvent().
}

void TRepForm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The rulers are drawn over the dialog's own background.
    FormPaint();
}

void TRepForm::Quit1Click()
{
    // close() goes through closeEvent, so the unsaved-changes prompt can still stop it.
    close();
}

void TRepForm::CreateFrom1Click()
{
    // Its controls have no handlers, so the form closes only from its title bar or with Esc.
    TCreateForm form(this);
    ModalExec::run(form);
}

void TRepForm::Cut1Click()
{
    // Copy with true is the cut; Copy1Click below passes false to copy.
    m_report->Copy(true);
}

void TRepForm::Copy1Click()
{
    m_report->Copy(false);
}

void TRepForm::Paste1Click()
{
    m_report->Paste();
}

void TRepForm::SelectAll1Click()
{
    m_report->SelectAll();
}

void TRepForm::Report1Click()
{
    ResetScrolling();
    // BackTime changes only on Done; a Cancel returns nothing and keeps the current value.
    if (const std::optional<quint8> backTime
        = ShowOptionsForm(*m_report, m_printer, BackTime, this))
        BackTime = *backTime;
    // The report is marked changed and the settings are written whichever way the dialog closed,
    // since the dialog edits the report directly and Printer Setup resizes it at once.
    RepChanged = true;
    writeSettings();
    applyReadOnly();
    // The grid is redrawn at the grid values the dialog may have set.
    m_report->ResizeGrid(m_report->FGridX, m_report->FGridY);
}

void TRepForm::Tables1Click()
{
    RepChanged = true;
    // The report is marked changed before the tables editor runs, whatever that editor does.
    m_report->EditTables();
}

void TRepForm::Print1Click()
{
    EndCaptionEdit();
    // The preview is told which file the report belongs to; with no preview component, DoPreview
    // receives null.
    if (RepPreview)
        RepPreview->ReportFileName = RepFileName;
    m_report->DoPreview(RepPreview, true);
}

void TRepForm::ToolButton9Click()
{
    EndCaptionEdit();
    if (RepPreview)
        RepPreview->ReportFileName = RepFileName;
    // A report that will print something other than it seems says so first.
    if (RepPreview && !CheckReportForm::showFindings(this, *m_report, true))
        return;
    m_report->DoPreview(RepPreview, false);
}

void TRepForm::CheckReport1Click()
{
    EndCaptionEdit();
    // Passes false as its third argument, where the preview passes true; the result is not used.
    CheckReportForm::showFindings(this, *m_report, false);
}

void TRepForm::Precent1Click()
{
    m_report->FormatSel(0);
}

void TRepForm::Currency1Click()
{
    m_report->FormatSel(1);
}

void TRepForm::Fixed1Click()
{
    m_report->FormatSel(2);
}

void TRepForm::General1Click()
{
    m_report->FormatSel(3);
}

void TRepForm::DDMMYY1Click()
{
    m_report->FormatSel(4);
}

void TRepForm::DDMMYYYY1Click()
{
    m_report->FormatSel(5);
}

void TRepForm::SizeToFit1Click()
{
    // Each selected label is widened or narrowed to its caption, never below the default label
    // width.
    for (TRepLabel *label : m_report->SelectedLabels())
        LabelFit::fitWidthToCaption(*label, TRepLabel::DefaultWidth);
}

void TRepForm::eClick()
{
    EndCaptionEdit();
    m_report->Copy(true);
}

void TRepForm::fClick()
{
    EndCaptionEdit();
    m_report->Copy(false);
}

void TRepForm::gClick()
{
    EndCaptionEdit();
    m_report->Paste();
}

void TRepForm::addLabelTool(TTypes kind)
{
    EndCaptionEdit();
    // The next label added takes the family and size shown in the two boxes, passed as text.
    m_report->EnableAdd(kind, ComboBox1->currentText(), ComboBox2->currentText());
    FocusCurrentBand();
}

void TRepForm::alignComponents(TRepEdit::Edge edge)
{
    EndCaptionEdit();
    m_report->AlignComponents(edge);
}

// Shared by the centre, spacing and snap buttons: ends any caption edit, then calls the given
// member on the report editor.
void TRepForm::layoutCommand(void (TReportEditor::*operation)())
{
    EndCaptionEdit();
    (m_report.get()->*operation)();
}

void TRepForm::ToolButton10Click()
{
    alignComponents(TRepEdit::Edge::Left);
}

void TRepForm::ToolButton11Click()
{
    alignComponents(TRepEdit::Edge::Top);
}

void TRepForm::ToolButton12Click()
{
    alignComponents(TRepEdit::Edge::Bottom);
}

void TRepForm::ToolButton13Click()
{
    alignComponents(TRepEdit::Edge::Right);
}

// The centre and spacing buttons are wired crosswise, as they have always been: the hint
// "Center Horizontaly" runs CenterV and "Space Equally Vertical" runs SpaceH.
void TRepForm::ToolButton14Click()
{
    layoutCommand(&TReportEditor::CenterV);
}

void TRepForm::ToolButton15Click()
{
    layoutCommand(&TReportEditor::CenterH);
}

void TRepForm::ToolButton17Click()
{
    layoutCommand(&TReportEditor::SpaceH);
}

void TRepForm::ToolButton18Click()
{
    layoutCommand(&TReportEditor::SpaceV);
}

void TRepForm::ToolButton20Click()
{
    layoutCommand(&TReportEditor::SnapToGrid);
}

void TRepForm::BitBtn20Click()
{
    EndCaptionEdit();
    // false grows the selection to the largest, and true (BitBtn21) shrinks it to the smallest, as
    // the button hints say.
    m_report->Grow(false);
}

void TRepForm::BitBtn21Click()
{
    EndCaptionEdit();
    m_report->Grow(true);
}

void TRepForm::ComboBox1Change()
{
    // Applied to the report on each pick; the same family also goes to the next new label through
    // addLabelTool.
    m_report->SetFonts(ComboBox1->currentText());
    FocusCurrentBand();
}

void TRepForm::ComboBox2Change()
{
    // Every size item is a digit string, so toInt always yields its number.
    m_report->SetFontSize(ComboBox2->currentText().toInt());
    FocusCurrentBand();
}

void TRepForm::alignCaptions(TAlignment alignment)
{
    EndCaptionEdit();
    m_report->AlignCaptions(alignment);
    FocusCurrentBand();
}

void TRepForm::setFontStyle(int kind)
{
    EndCaptionEdit();
    m_report->SetFontStyle(kind);
    FocusCurrentBand();
}

void TRepForm::BitBtn12Click()
{
    EndCaptionEdit();
    // The colour dialog opens on black, not on the label's colour, and nothing changes if the
    // dialog is cancelled.
    TColor color = clBlack;
    if (Prompts::instance().ColorDialog(color))
        m_report->LabelColor(color);
    FocusCurrentBand();
}

void TRepForm::BitBtn16Click()
{
    EndCaptionEdit();
    m_report->AutoSize();
    FocusCurrentBand();
}

QStringList TRepForm::fontFamilyNames()
{
    // Plain family names, as other machines know them; generic aliases ("Sans Serif"), which
    // resolve to another family, come after the real families; the labels' default family,
    // which fontconfig resolves here, is always offered.
    QStringList families{QLatin1String(TRepLabel::DefaultFontName)};
    QStringList aliases;
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : installed) {
        // Only scalable families that are not private are offered.
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        const QString plain = plainFamilyName(family);
        // A name counts as an alias when it resolves to a different family: the family Qt actually
        // picks for it, reduced by plainFamilyName, is compared with the name itself.
        const bool alias = plainFamilyName(QFontInfo(QFont(plain)).family()) != plain;
        QStringList &list = alias ? aliases : families;
        // Different installed names can reduce to one plain name, which is listed only once.
        if (!list.contains(plain))
            list.append(plain);
    }
    const auto byName = [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // Both lists are sorted case-insensitively, so the default family takes its alphabetical place
    // among the real families.
    std::sort(families.begin(), families.end(), byName);
    std::sort(aliases.begin(), aliases.end(), byName);
    return families + aliases;
}

void TRepForm::GetFontNames()
{
    // The list is kept between activations; a name already there is not added twice.
    for (const QString &family : fontFamilyNames()) {
        // findText matches exactly, so each family appears once however often the window is
        // activated.
        if (ComboBox1->findText(family) < 0)
            ComboBox1->addItem(family);
    }
}

void TRepForm::SetMenus(QAction *Sender)
{
    // The action's data holds the band's index among the report's controls; an index out of range,
    // or a control that is not a band, does nothing.
    const int index = Sender->data().toInt();
    const QList<TCustomControl *> &controls = m_report->Controls();
    if (index < 0 || index >= controls.size())
        return;
    auto *band = dynamic_cast<TRepEdit *>(controls.at(index));
    if (!band)
        return;
    // A band with labels on it cannot be hidden, and the action's check state is left as it was.
    if (!band->Labels().isEmpty()) {
        Prompts::instance().ShowMessage(tr("Can't hide a band with fields on it."));
        return;
    }
    // Made checkable on first use; the check mark stands for the band being shown.
    Sender->setCheckable(true);
    Sender->setChecked(!Sender->isChecked());
    band->setVisible(Sender->isChecked());
    // Visible bands are restacked from 0 in Bands() order, each directly below the last. For
    // example, heights 40, 60 (hidden) and 30 give tops of 0 and 40.
    int top = 0;
    for (TRepEdit *each : m_report->Bands()) {
        if (!each->isVisible())
            continue;
        each->SetTop(top);
        top += each->Height();
    }
}

void TRepForm::Button1Click()
{
    Prompts::instance().ShowMessage(tr("   Quill Report Writer") + QLatin1Char('\r')
                                    + tr("         Version 0.20"));
}

void TRepForm::AfterPreview(TDataSet *&M)
{
    // With no preview component there is nothing to run after the preview.
    if (RepPreview)
        RepPreview->DoAfter(M);
}

void NewReportCreate(TQuillPreview *Preview, TComponent *Owner)
{
    Q_UNUSED(Owner);
    // When a designer is already open, only its preview component changes; no second window opens
    // and the call returns at once.
    if (TRepForm::RepForm) {
        // The open designer prints and previews through the preview component handed over last.
        TRepForm::RepForm->RepPreview = Preview;
        return;
    }
    // Parented to the active window and owned here, so the window is deleted when the function
    // returns.
    const auto form = std::make_unique<TRepForm>(QApplication::activeWindow());
    TRepForm::RepForm = form.get();
    // The guard is declared after the form, so it runs first on return, nulling RepForm before the
    // window is destroyed, also when the run throws.
    const auto closed = qScopeGuard([] { TRepForm::RepForm = nullptr; });
    form->RepPreview = Preview;
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    // Blocks until the designer closes.
    ModalExec::run(*form);
}

void LoadReportFromFile(const QString &FileName, TQuillPreview *Preview, TComponent *Owner)
{
    Q_UNUSED(Owner);
    const auto form = std::make_unique<TRepForm>(QApplication::activeWindow());
    TRepForm::RepForm = form.get();
    const auto closed = qScopeGuard([] { TRepForm::RepForm = nullptr; });
    form->RepPreview = Preview;
    // The file is loaded before the window is maximised and shown.
    form->loadReport(FileName);
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    ModalExec::run(*form);
}
