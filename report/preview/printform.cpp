/*
 * Runs the preview window: it starts the report build once shown, takes the build's callbacks
 * (pageStored, firstPageReady, buildFinished and the rest), and shows the stored pages on a canvas
 * inside a scroll box, with paging, zoom, find and thumbnails. It filters the events of its
 * children so PreviewKeys decides first what a key means and Ctrl+wheel over the page zooms.
 * Commands are named actions looked up by name, which buttons, keys and the find bar all trigger.
 * Printing goes through PreviewOutput, whose PrintProgress callbacks cover the page and poll
 * Cancel; m_building, m_printing and m_cancelled decide when the window may close.
 */
#include "printform.h"

#include "canvaspanel.h"
#include "editor.h"
#include "findbar.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "thumbnailpanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

// Height of the tool bar row; the scroll box, thumbnails and find bar are all placed below it.
constexpr int ToolBarHeight = 33;
// Margin kept around the page: the scroll contents are at least the page plus this much on each
// side.
constexpr int CanvasOffset = 5;

// A tool button that shows and runs `command`.
QToolButton *commandButton(QWidget *parent, const char *objectName, QAction *command)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setDefaultAction(command);
    button->setAutoRaise(true);
    return button;
}

// Qt's own picture for a command.
void setPicture(QAction *command, QStyle::StandardPixmap picture, const QString &hint)
{
    command->setIcon(qApp->style()->standardIcon(picture));
    command->setText(hint);
    command->setToolTip(hint);
}

// The desktop theme's icon for what a command does, Qt's own picture where the theme has none.
void setThemedPicture(QAction *command, const QString &themeName, const QIcon &fallback,
                      const QString &hint)
{
    command->setIcon(QIcon::fromTheme(themeName, fallback));
    command->setText(hint);
    command->setToolTip(hint);
}

// Qt has no picture of a printer: a small one is drawn for desktops without an icon theme.
QIcon drawnPrinterIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(Qt::white);
    painter.drawRect(9, 3, 14, 9); // the paper going in
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRoundedRect(3, 11, 26, 12, 2, 2); // the body
    painter.setBrush(Qt::white);
    painter.drawRect(8, 19, 16, 10); // the printed sheet
    painter.drawLine(11, 23, 21, 23);
    painter.drawLine(11, 26, 18, 26);
    return QIcon(pixmap);
}

bool hasControl(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::ControlModifier;
}

// The zoom steps, in percent of the page's actual size, that Ctrl +/- and Ctrl + wheel go
// through.
const QList<int> ZoomSteps = {10, 25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 300, 400};

} // namespace

// m_output keeps references to the report and to m_run, so both must stay alive as long as the
// window.
TPrintForm::TPrintForm(TReportEditor &report, const QString &masterName, RunHost *caller,
                       bool printOnly, QWidget *parent)
    : QDialog(parent), m_report(report), m_masterName(masterName), m_caller(caller),
      m_printOnly(printOnly), m_output(report, m_run)
{
    setWindowTitle(QStringLiteral("Preview"));
    // No system menu and no close box: the tool bar's buttons close the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(14);
    setFont(formFont);
    // The commands come first, because createControls binds its buttons to them by name.
    createCommands();
    createControls();
    // The form sees keys before its controls ("." and "," page even in the page number box).
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    resize(800, 600);
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::setPrinterSettings(const PrinterSettingsRecord &settings)
{
    m_output.setPrinterSettings(settings);
}

void TPrintForm::setPrintFileName(const QString &fileName)
{
    // A non-empty name sends the Printer target into a PDF file of that name instead of to a
    // printer.
    PrintDialog1.outputFileName = fileName;
}

QAction *TPrintForm::command(const char *handlerName) const
{
    // Finds a command by its object name among the window's direct children; a name never added
    // gives null.
    return findChild<QAction *>(QLatin1String(handlerName), Qt::FindDirectChildrenOnly);
}

void TPrintForm::createCommands()
{
    // Each command's object name is its handler's name, which is what command() looks it up by.
    QAction *print = NamedCommands::add(this, "ToolButton1Click", &TPrintForm::ToolButton1Click);
    setThemedPicture(print, QStringLiteral("document-print"), drawnPrinterIcon(),
                     QStringLiteral("Print"));
    // The text is set again after setThemedPicture, so the button text is translated while the
    // tooltip keeps "Print".
    print->setText(tr("Print"));
    print->setEnabled(false); // until the build has finished
    setPicture(NamedCommands::add(this, "SpeedButton1Click", &TPrintForm::SpeedButton1Click),
               QStyle::SP_FileDialogDetailedView, tr("Print Setup"));
    setPicture(NamedCommands::add(this, "ToolButton3Click", &TPrintForm::ToolButton3Click),
               QStyle::SP_MediaSkipBackward, tr("First Page"));
    setPicture(NamedCommands::add(this, "ToolButton4Click", &TPrintForm::ToolButton4Click),
               QStyle::SP_MediaSeekBackward, tr("Prior Page"));
    setPicture(NamedCommands::add(this, "ToolButton5Click", &TPrintForm::ToolButton5Click),
               QStyle::SP_MediaSeekForward, tr("Next Page"));
    setPicture(NamedCommands::add(this, "ToolButton6Click", &TPrintForm::ToolButton6Click),
               QStyle::SP_MediaSkipForward, tr("Last Page"));
    setThemedPicture(NamedCommands::add(this, "ToolButton7Click", &TPrintForm::ToolButton7Click),
                     QStringLiteral("process-stop"), style()->standardIcon(QStyle::SP_BrowserStop),
                     tr("Cancel Preview"));
    NamedCommands::add(this, "Button1Click", &TPrintForm::Button1Click)
        ->setText(QStringLiteral("Cancel"));
    NamedCommands::add(this, "Button2Click", &TPrintForm::Button2Click)->setText(tr("Page Width"));
    NamedCommands::add(this, "Button3Click", &TPrintForm::Button3Click)->setText(tr("Page Fit"));
    NamedCommands::add(this, "Button4Click", &TPrintForm::Button4Click)
        ->setText(QStringLiteral("100%"));
    NamedCommands::add(this, "zoomIn", &TPrintForm::zoomIn)->setText(tr("Zoom In"));
    NamedCommands::add(this, "zoomOut", &TPrintForm::zoomOut)->setText(tr("Zoom Out"));
    setThemedPicture(NamedCommands::add(this, "showFindBar", &TPrintForm::showFindBar),
                     QStringLiteral("edit-find"),
                     style()->standardIcon(QStyle::SP_FileDialogContentsView), tr("Find (Ctrl+F)"));
    NamedCommands::add(this, "hideFindBar", &TPrintForm::hideFindBar);
    NamedCommands::add(this, "findNext", &TPrintForm::findNext)->setText(tr("Find Next"));
    NamedCommands::add(this, "findPrevious", &TPrintForm::findPrevious)
        ->setText(tr("Find Previous"));
    // Checked while the thumbnails show; F4 and the tool button toggle it.
    auto *thumbnails = new QAction(this);
    thumbnails->setObjectName(QStringLiteral("setThumbnailsVisible"));
    thumbnails->setCheckable(true);
    setThemedPicture(thumbnails, QStringLiteral("view-preview"),
                     style()->standardIcon(QStyle::SP_FileDialogListView), tr("Thumbnails (F4)"));
    // Unchecking only hides the panel; toggled fires for F4's toggle() and for the tool button
    // alike.
    connect(thumbnails, &QAction::toggled, this, [this](bool on) { setThumbnailsVisible(on); });
}

void TPrintForm::createControls()
{
    ToolBarPanel = named(new QFrame(this), "ToolBarPanel");
    ToolBarPanel->setFrameShape(QFrame::StyledPanel);
    auto *tools = new QHBoxLayout(ToolBarPanel);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);

    BitBtn1 = commandButton(ToolBarPanel, "BitBtn1", command("ToolButton1Click"));
    BitBtn1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BitBtn1->setFixedHeight(28);
    SpeedButton1 = commandButton(ToolBarPanel, "SpeedButton1", command("SpeedButton1Click"));
    BitBtn3 = commandButton(ToolBarPanel, "BitBtn3", command("ToolButton3Click"));
    BitBtn4 = commandButton(ToolBarPanel, "BitBtn4", command("ToolButton4Click"));
    BitBtn5 = commandButton(ToolBarPanel, "BitBtn5", command("ToolButton5Click"));
    BitBtn6 = commandButton(ToolBarPanel, "BitBtn6", command("ToolButton6Click"));
    BitBtn7 = commandButton(ToolBarPanel, "BitBtn7", command("ToolButton7Click"));
    for (QToolButton *button : {SpeedButton1, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7})
        button->setFixedSize(28, 28);
    SpinEdit1 = named(new QSpinBox(ToolBarPanel), "SpinEdit1");
    SpinEdit1->setToolTip(tr("Page Number"));
    // The box goes from 1 to the pages stored so far (updatePageCount); the handler clamps too.
    SpinEdit1->setRange(1, 1);
    SpinEdit1->setValue(1);
    SpinEdit1->setFixedWidth(70);
    m_pageCountLabel = named(new QLabel(ToolBarPanel), "pageCountLabel");
    m_pageCountLabel->setMinimumWidth(60);
    // Push buttons are tied to their command through NamedCommands::bind, whereas tool buttons
    // take it as their default action.
    const auto pushButton = [this](const char *objectName, const char *handlerName) {
        auto *button = new QPushButton(ToolBarPanel);
        button->setObjectName(QLatin1String(objectName));
        NamedCommands::bind(button, command(handlerName));
        // Enter belongs to no tool bar button (Esc is the window's cancel).
        button->setAutoDefault(false);
        return button;
    };
    Button2 = pushButton("Button2", "Button2Click");
    Button3 = pushButton("Button3", "Button3Click");
    Button4 = pushButton("Button4", "Button4Click");
    // Close Preview runs Cancel Preview's command under a picture and a text of its own.
    BitBtn2 = named(new QToolButton(ToolBarPanel), "BitBtn2");
    BitBtn2->setIcon(QIcon::fromTheme(QStringLiteral("window-close"),
                                      style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    BitBtn2->setToolTip(tr("Close Preview"));
    BitBtn2->setText(tr("Close"));
    BitBtn2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BitBtn2->setAutoRaise(true);
    BitBtn2->setFixedHeight(28);
    connect(BitBtn2, &QToolButton::clicked, command("ToolButton7Click"), &QAction::trigger);
    ComboBox1 = named(new QComboBox(ToolBarPanel), "ComboBox1");
    // The selector's index is cast to PreviewOutput::Target in ToolButton1Click, so its items must
    // stay in the enum's order.
    ComboBox1->addItems(PreviewOutput::targetNames());
    m_thumbnailsButton
        = commandButton(ToolBarPanel, "thumbnailsButton", command("setThumbnailsVisible"));
    m_thumbnailsButton->setFixedSize(28, 28);
    m_findButton = commandButton(ToolBarPanel, "findButton", command("showFindBar"));
    m_findButton->setFixedSize(28, 28);
    // Panel3 shows "Working..." until tablesOpened hides it.
    Panel3 = named(new QLabel(QStringLiteral("Working..."), ToolBarPanel), "Panel3");
    Panel3->setStyleSheet(QStringLiteral("color: red"));

    for (QWidget *w : std::initializer_list<QWidget *>{
             BitBtn1, SpeedButton1, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, SpinEdit1,
             m_pageCountLabel, Button2, Button3, Button4, BitBtn2, ComboBox1, m_thumbnailsButton,
             m_findButton})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(Panel3);

    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    // Not resizable: arrangeScrollContents sizes the contents itself, from the page and the view.
    ScrollBox1->setWidgetResizable(false);
    m_scrollContents = new QWidget;
    Panel2 = named(new QWidget(m_scrollContents), "Panel2");
    Panel2->setGeometry(0, 0, 10, 10);
    Panel2->setAutoFillBackground(true);
    Panel2->setPalette(QPalette(Qt::white));
    // Panel1 is the cover laid over the page during a print-only build or a print job; it carries
    // the progress text and Button1, whose command only sets m_cancelled.
    Panel1 = named(new QLabel(m_scrollContents), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Button1 = named(new QPushButton(Panel1), "Button1");
    NamedCommands::bind(Button1, command("Button1Click"));
    Button1->setAutoDefault(false);
    Button1->hide();
    PreviewPanel = named(new TCanvasPanel(m_scrollContents), "PreviewPanel");
    // The canvas is given the report and the run's page store, which the build fills as it goes.
    PreviewPanel->setReport(&m_report, &m_run.pages());
    ScrollBox1->setWidget(m_scrollContents);
    // The canvas gets its 100 % size here, before the first layout.
    applyZoom(100);

    m_findBar = named(new FindBar(this), "findBar");
    m_findBar->hide();

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // Fixed widths of the three status panels; the middle one may grow, as set below.
    const int widths[3] = {50, 100, 50};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(StatusBar1);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_statusPanels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(m_statusPanels[i]);
    }
    // The middle panel grows for "Cancelled after N pages".
    m_statusPanels[1]->setMinimumWidth(widths[1]);
    m_statusPanels[1]->setMaximumWidth(QWIDGETSIZE_MAX);
    m_statusPanels[2]->setText(QStringLiteral("%1 %").arg(displayPercent()));
    // Sets the spin box's range and the "of N" label from the pages stored so far, 0 before the
    // build.
    updatePageCount();

    Timer1 = named(new QTimer(this), "Timer1");
    // Once a second, Timer1Timer checks whether a print-only window may close.
    Timer1->setInterval(1000);
    Timer1->start();

    // textChanged rather than valueChanged, so the page follows while a number is typed;
    // SpinEdit1Change ignores text that is not yet a number.
    connect(SpinEdit1, &QSpinBox::textChanged, this, [this] { SpinEdit1Change(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // searchChanged carries nothing: the bar's text and case are read at the moment it fires.
    connect(m_findBar, &FindBar::searchChanged, this,
            [this] { findText(m_findBar->text(), m_findBar->caseSensitivity()); });
    connect(m_findBar, &FindBar::nextRequested, command("findNext"), &QAction::trigger);
    connect(m_findBar, &FindBar::previousRequested, command("findPrevious"), &QAction::trigger);
    connect(m_findBar, &FindBar::closeRequested, command("hideFindBar"), &QAction::trigger);
}

// The tool bar on top, the status bar at the bottom and the scroll box between them; the
// window keeps no layout manager so that a test can give the scroll box any size.
void TPrintForm::arrangeControls()
{
    const int statusHeight = StatusBar1->sizeHint().height();
    ToolBarPanel->setGeometry(0, 0, width(), ToolBarHeight);
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    int bottom = height() - statusHeight;
    // The find bar takes its height off the bottom, above the status bar, only while shown;
    // isVisibleTo answers even before the window is on screen.
    if (m_findBar->isVisibleTo(this)) {
        const int findHeight = m_findBar->sizeHint().height();
        bottom -= findHeight;
        m_findBar->setGeometry(0, bottom, width(), findHeight);
    }
    int left = 0;
    if (thumbnailsVisible()) {
        left = m_thumbnailPanel->preferredWidth();
        // The thumbnails fill the left strip between the tool bar and the find or status bar;
        // max(0, …) keeps a very short window from giving a negative height.
        m_thumbnailPanel->setGeometry(0, ToolBarHeight, left, std::max(0, bottom - ToolBarHeight));
    }
    ScrollBox1->setGeometry(left, ToolBarHeight, std::max(0, width() - left),
                            std::max(0, bottom - ToolBarHeight));
    // The contents depend on the scroll box's new size, so they are arranged after it.
    arrangeScrollContents();
}

QSize TPrintForm::visibleViewSize() const
{
    // Worked out from the scroll box's own size rather than its viewport's, which only follows
    // once the box is laid out on screen. A scroll bar appears only for a page larger than the
    // view, and one bar can make the other needed.
    const QSize most = ScrollBox1->maximumViewportSize();
    const int bar
        = ScrollBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1);
    const QSize page = PreviewPanel->size() + QSize(2 * CanvasOffset, 2 * CanvasOffset);
    // Only the vertical policy is checked; setScrolling always sets both policies together.
    const bool scrolling = ScrollBox1->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    bool vertical = scrolling && page.height() > most.height();
    bool horizontal = scrolling && page.width() > most.width() - (vertical ? bar : 0);
    // Example: view 600 by 400, bar 16, page 610 by 395: no vertical bar at first, the width needs
    // a horizontal one, and then 395 > 384 needs the vertical bar too, giving 584 by 384.
    if (horizontal && !vertical)
        vertical = scrolling && page.height() > most.height() - bar;
    return QSize(most.width() - (vertical ? bar : 0), most.height() - (horizontal ? bar : 0));
}

int TPrintForm::displayPercent() const
{
    // m_stepPercent holds the exact step after Ctrl +/-; otherwise the percent comes from m_zoom,
    // a shrink percentage: m_zoom 200 gives 10000 / 200 = 50 %.
    return m_stepPercent > 0 ? m_stepPercent : qRound(10000.0 / m_zoom);
}

void TPrintForm::arrangeScrollContents()
{
    const QSize viewport = visibleViewSize();
    // The contents are at least the view, so a small page can be centred. Example: view 600 by
    // 400, page 300 by 500: contents 600 by 510, and the page goes to (150, 5).
    const QSize contents(std::max(viewport.width(), PreviewPanel->width() + 2 * CanvasOffset),
                         std::max(viewport.height(), PreviewPanel->height() + 2 * CanvasOffset));
    m_scrollContents->resize(contents);
    // The page stands in the middle of the view when it fits, else CanvasOffset from the edge.
    PreviewPanel->move((contents.width() - PreviewPanel->width()) / 2,
                       (contents.height() - PreviewPanel->height()) / 2);
    // The cover spans the whole contents; Button1 sits 30 pixels below its centre, under the
    // progress text.
    Panel1->setGeometry(QRect(QPoint(0, 0), contents));
    Button1->move((Panel1->width() - Button1->width()) / 2,
                  (Panel1->height() - Button1->height()) / 2 + 30);
}

void TPrintForm::applyZoom(int zoom)
{
    // m_zoom is a shrink percentage: 100 is actual size, 200 half size; values below 1 become 1,
    // so the division by it below never divides by zero.
    m_zoom = std::max(1, zoom);
    m_stepPercent = 0;
    resizeCanvas(100.0 / m_zoom);
}

void TPrintForm::applyPercent(int percent)
{
    // Zoom, a whole shrink percentage, cannot say every step exactly (150 % would be 66.67):
    // the canvas takes the step itself, and Zoom the nearest whole value.
    m_zoom = std::max(1, qRound(10000.0 / percent));
    m_stepPercent = percent;
    resizeCanvas(percent / 100.0);
}

void TPrintForm::resizeCanvas(double factor)
{
    // The canvas is the report's page size times the factor. The status panel is checked because
    // applyZoom runs in createControls before the panels are made.
    PreviewPanel->resize(qRound(m_report.Width() * factor), qRound(m_report.Height() * factor));
    arrangeScrollContents();
    if (m_statusPanels[2])
        m_statusPanels[2]->setText(QStringLiteral("%1 %").arg(displayPercent()));
}

void TPrintForm::setScrolling(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    ScrollBox1->setHorizontalScrollBarPolicy(policy);
    ScrollBox1->setVerticalScrollBarPolicy(policy);
    // Switching scrolling off scrolls back to the top left, so the cover and a fitted page start
    // at the origin.
    if (!on) {
        ScrollBox1->horizontalScrollBar()->setValue(0);
        ScrollBox1->verticalScrollBar()->setValue(0);
    } else {
        arrangeScrollContents(); // the page may need the scroll bars again
    }
}

void TPrintForm::showPrintCover(bool on)
{
    // Raising puts the cover over the canvas; lowering sends Panel1 and Panel2 behind it and
    // clears the progress text.
    if (on) {
        Panel1->raise();
    } else {
        Panel1->lower();
        Panel2->lower();
        Panel1->clear();
    }
}

// --- the build ---

void TPrintForm::startBuild()
{
    // The build runs once per window, however often it is shown.
    if (m_started)
        return;
    m_started = true;
    m_building = true;
    m_cancelled = false;
    // m_building stays true while RunPrint runs, so closing is refused and Cancel only sets
    // m_cancelled; the window is passed in as the run's host.
    m_run.RunPrint(m_masterName, m_report, *this, m_printOnly);
    m_building = false;
    QApplication::restoreOverrideCursor();
    // A print-only window closes as soon as the build is over.
    if (m_printOnly)
        closeWithCancel();
}

void TPrintForm::buildStarted(bool printOnly)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The output selector goes back to its first entry, the printer.
    ComboBox1->setCurrentIndex(0);
    // repaint() paints now rather than later, so the window shows before the build takes over.
    repaint();
    m_zoom = 100;
    m_stepPercent = 0;
    m_statusPanels[2]->setText(QStringLiteral("%1 %").arg(displayPercent()));
    Button1->hide();
    Panel1->clear();
    // A print-only run disables the tool bar and covers the page; the user sees only the cover's
    // text.
    if (printOnly) {
        ToolBarPanel->setEnabled(false);
        setScrolling(false);
        showPrintCover(true);
        Panel1->setText(tr("Building Report"));
    }
}

void TPrintForm::tablesOpened()
{
    Panel3->hide();
    QApplication::restoreOverrideCursor();
}

void TPrintForm::setStatusText(const QString &text)
{
    m_statusPanels[1]->setText(text);
}

void TPrintForm::pageStored(int pageIndex)
{
    updatePageCount();
    if (m_thumbnailPanel)
        m_thumbnailPanel->pagesAdded();
    // An active search is brought up to date with the page just stored.
    if (!m_search.text().isEmpty()) {
        const int before = m_search.count();
        m_search.update(m_run.pages());
        if (before == 0 && m_search.count() > 0)
            showCurrentMatch(); // the first match of a search typed during the build
        else
            showFindCount();
    }
    // Only the page on show needs repainting and its highlights refreshed.
    if (pageIndex == m_showPage) {
        PreviewPanel->update();
        refreshHighlights();
    }
}

void TPrintForm::firstPageReady()
{
    // The first page shows as soon as it is stored, while the build goes on.
    PreviewPage(0);
}

void TPrintForm::processEvents()
{
    // Lets the window paint and take clicks during the build, so Cancel can be pressed.
    QApplication::processEvents();
}

void TPrintForm::buildFinished()
{
    command("ToolButton1Click")->setEnabled(true);
    updatePageCount();
    // The last page of a cancelled build carries totals over the records read so far.
    m_buildCancelled = m_cancelled;
    // Exported documents take the same flag into their titles.
    m_output.setBuildCancelled(m_buildCancelled);
    if (m_buildCancelled) {
        m_statusPanels[1]->setText(PageCount() == 1
                                       ? tr("Cancelled after 1 page")
                                       : tr("Cancelled after %1 pages").arg(PageCount()));
        setWindowTitle(windowTitle() + tr(" (cancelled)"));
    }
}

void TPrintForm::updatePageCount()
{
    const int pages = PageCount();
    {
        // Only the range changes: the value stays unless it no longer fits.
        const QSignalBlocker blocker(SpinEdit1);
        // The maximum is at least 1, so the box always has a valid value; with its signals
        // blocked, a value pulled down by a new maximum does not move the page.
        SpinEdit1->setMaximum(std::max(1, pages));
    }
    m_pageCountLabel->setText(tr("of %1").arg(pages));
}

void TPrintForm::setReportFileName(const QString &fileName)
{
    m_output.setReportFileName(fileName);
    const QString name = m_output.reportName();
    setWindowTitle(name.isEmpty() ? tr("Preview") : tr("Preview - %1").arg(name));
}

void TPrintForm::printAll()
{
    // Prints every page, within no range, to the first target, the printer, with the cover's
    // Cancel button hidden first.
    Button1->hide();
    PrintDialog1.printRange = prAllPages;
    ComboBox1->setCurrentIndex(0);
    ToolButton1Click();
}

void TPrintForm::beforePreview(TDataSet *&masterSet)
{
    // The run's host calls are passed on to the caller when there is one; without a caller they do
    // nothing.
    if (m_caller)
        m_caller->beforePreview(masterSet);
}

void TPrintForm::afterPreview(TDataSet *&masterSet)
{
    if (m_caller)
        m_caller->afterPreview(masterSet);
}

bool TPrintForm::hasCalculationHandler() const
{
    return m_caller && m_caller->hasCalculationHandler();
}

void TPrintForm::calculate(TField *field, TDataSet *dataSet)
{
    if (m_caller)
        m_caller->calculate(field, dataSet);
}

QDateTime TPrintForm::now() const
{
    // Without a caller the time comes from RunHost's own now().
    return m_caller ? m_caller->now() : RunHost::now();
}

// --- paging ---

void TPrintForm::PreviewPage(int page)
{
    // Shows a page and brings the highlights and the thumbnail selection along; m_showPage and the
    // spin box are left as they are.
    PreviewPanel->ShowPage(page);
    refreshHighlights();
    if (m_thumbnailPanel)
        m_thumbnailPanel->setCurrentPage(page);
}

void TPrintForm::ToolButton3Click()
{
    // The paging handlers set m_showPage and the spin box; the box's textChanged then shows the
    // page through SpinEdit1Change.
    m_showPage = 0;
    SpinEdit1->setValue(1);
}

void TPrintForm::ToolButton4Click()
{
    m_showPage = std::max(0, m_showPage - 1);
    SpinEdit1->setValue(m_showPage + 1);
}

void TPrintForm::ToolButton5Click()
{
    // The range is refreshed first so a page stored since can be reached; on the last page
    // m_showPage stays, and with no pages it is 0.
    updatePageCount();
    m_showPage = std::max(0, std::min(m_showPage + 1, PageCount() - 1));
    SpinEdit1->setValue(m_showPage + 1);
}

void TPrintForm::ToolButton6Click()
{
    updatePageCount();
    m_showPage = std::max(0, PageCount() - 1);
    SpinEdit1->setValue(std::max(1, PageCount()));
}

void TPrintForm::SpinEdit1Change()
{
    bool isNumber = false;
    // cleanText drops any prefix and suffix; an empty or partial text makes toInt set isNumber to
    // false.
    const int typed = SpinEdit1->cleanText().trimmed().toInt(&isNumber);
    if (!isNumber)
        return; // an empty (or half-typed) box shows nothing new
    // Example: 12 typed with 8 pages shows page index 7, and the box is set to 8 with its signals
    // blocked so the change does not come back here.
    m_showPage = std::max(0, std::min(typed - 1, PageCount() - 1));
    if (SpinEdit1->value() != m_showPage + 1) {
        const QSignalBlocker blocker(SpinEdit1);
        SpinEdit1->setValue(m_showPage + 1);
    }
    PreviewPage(m_showPage);
}

void TPrintForm::SpinEdit1Enter()
{
    SpinEdit1->selectAll();
}

void TPrintForm::FormKeyPress(QChar key)
{
    // "." steps one page forward, anything else one page back; the value stays between 1 and the
    // page count, and its change shows the page.
    const int step = key == u'.' ? 1 : -1;
    SpinEdit1->setValue(std::max(1, std::min(SpinEdit1->value() + step, PageCount())));
}

void TPrintForm::showMemorySizes()
{
    // sizeof gives the size of the two objects alone, not of what they point to.
    Prompts::instance().ShowMessage(tr("Report Editor Size : %1\nPrint Form : %2")
                                        .arg(sizeof(TReportEditor))
                                        .arg(sizeof(TPrintForm)));
}

bool TPrintForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                             PreviewKeys::Focus focus)
{
    using PreviewKeys::Command;
    switch (PreviewKeys::commandFor(key, modifiers, text, focus)) {
    case Command::None:
        // None lets the key go on to the focused control; every other command returns true, so the
        // filter swallows the key.
        return false;
    case Command::ShowSizes:
        showMemorySizes();
        break;
    case Command::PageForward:
        FormKeyPress(u'.');
        break;
    case Command::PageBack:
        FormKeyPress(u',');
        break;
    case Command::NextPage:
        // Paging goes through the named commands, so a key does just what its tool button does.
        command("ToolButton5Click")->trigger();
        break;
    case Command::PriorPage:
        command("ToolButton4Click")->trigger();
        break;
    case Command::FirstPage:
        command("ToolButton3Click")->trigger();
        break;
    case Command::LastPage:
        command("ToolButton6Click")->trigger();
        break;
    case Command::LineDown:
        scrollLines(1);
        break;
    case Command::LineUp:
        scrollLines(-1);
        break;
    case Command::ColumnRight:
        scrollColumns(1);
        break;
    case Command::ColumnLeft:
        scrollColumns(-1);
        break;
    case Command::ZoomIn:
        command("zoomIn")->trigger();
        break;
    case Command::ZoomOut:
        command("zoomOut")->trigger();
        break;
    case Command::ActualSize:
        command("Button4Click")->trigger();
        break;
    case Command::ShowFind:
        command("showFindBar")->trigger();
        break;
    case Command::FindNext:
        command("findNext")->trigger();
        break;
    case Command::FindPrevious:
        command("findPrevious")->trigger();
        break;
    case Command::ToggleThumbnails:
        // toggle() flips the check state, and the action's toggled signal shows or hides the
        // thumbnails.
        command("setThumbnailsVisible")->toggle();
        break;
    }
    return true;
}

// --- zoom ---

void TPrintForm::Button2Click()
{
    // Page Width: the zoom that fits the report's width into the scroll box's width less 34
    // pixels. Example: box 534 wide, report 1000 wide: 1000 / 500 * 100 = 200, half size.
    const int available = ScrollBox1->width() - 34;
    if (available <= 0)
        return;
    // Scrolling goes off first so the bars reset, then on again so they come back if the fitted
    // page still needs them.
    setScrolling(false);
    applyZoom(qRound(double(m_report.Width()) / available * 100));
    setScrolling(true);
}

void TPrintForm::Button3Click()
{
    // Page Fit: the same for the height, less 20 pixels.
    const int available = ScrollBox1->height() - 20;
    if (available <= 0)
        return;
    setScrolling(false);
    applyZoom(qRound(double(m_report.Height()) / available * 100));
    setScrolling(true);
}

void TPrintForm::Button4Click()
{
    setScrolling(false);
    applyZoom(100);
    setScrolling(true);
}

void TPrintForm::zoomToPercent(int percent)
{
    // Zooming keeps the point in the middle of the view where it was.
    QScrollBar *horizontal = ScrollBox1->horizontalScrollBar();
    QScrollBar *vertical = ScrollBox1->verticalScrollBar();
    const QSize view = visibleViewSize();
    const double oldWidth = std::max(1, PreviewPanel->width());
    const double oldHeight = std::max(1, PreviewPanel->height());
    // The view's centre is kept as a fraction of the page. Example: scroll value 100, view 600
    // wide, page at x 5 and 1000 wide: (100 + 300 - 5) / 1000 = 0.395.
    const double centreX
        = (horizontal->value() + view.width() / 2.0 - PreviewPanel->x()) / oldWidth;
    const double centreY
        = (vertical->value() + view.height() / 2.0 - PreviewPanel->y()) / oldHeight;
    applyPercent(percent);
    const QSize newView = visibleViewSize();
    // The bars' ranges are set here from the resized contents, so the values set below are not
    // clamped to the old ranges.
    horizontal->setRange(0, std::max(0, m_scrollContents->width() - newView.width()));
    vertical->setRange(0, std::max(0, m_scrollContents->height() - newView.height()));
    horizontal->setValue(
        qRound(PreviewPanel->x() + centreX * PreviewPanel->width() - newView.width() / 2.0));
    vertical->setValue(
        qRound(PreviewPanel->y() + centreY * PreviewPanel->height() - newView.height() / 2.0));
}

void TPrintForm::zoomIn()
{
    const int current = displayPercent();
    // Takes the first step above the current percent: from 149 % zoomIn goes to 150 %; at 400 % or
    // more nothing happens.
    for (const int step : ZoomSteps) {
        if (step > current) {
            zoomToPercent(step);
            return;
        }
    }
}

void TPrintForm::zoomOut()
{
    const int current = displayPercent();
    // Walks the steps from the top for the first one below; at 10 % or less nothing happens.
    for (auto step = ZoomSteps.crbegin(); step != ZoomSteps.crend(); ++step) {
        if (*step < current) {
            zoomToPercent(*step);
            return;
        }
    }
}

// --- keys and scrolling ---

void TPrintForm::scrollLines(int steps)
{
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    // The range is set from the contents here, so the bottom is known even before the scroll box
    // has laid itself out.
    bar->setRange(0, std::max(0, m_scrollContents->height() - visibleViewSize().height()));
    // At the bottom of a page Down goes to the next page's top, at the top Up goes to the prior
    // page's bottom; on the last or first page nothing moves.
    if (steps > 0 && bar->value() >= bar->maximum()) {
        if (m_showPage + 1 < PageCount()) {
            ToolButton5Click();
            bar->setValue(0);
        }
        return;
    }
    if (steps < 0 && bar->value() <= bar->minimum()) {
        if (m_showPage > 0) {
            ToolButton4Click();
            bar->setValue(bar->maximum());
        }
        return;
    }
    bar->setValue(bar->value() + steps * bar->singleStep());
}

void TPrintForm::scrollColumns(int steps)
{
    QScrollBar *bar = ScrollBox1->horizontalScrollBar();
    bar->setRange(0, std::max(0, m_scrollContents->width() - visibleViewSize().width()));
    // A page as wide as the view: left and right page, as in other viewers.
    if (bar->maximum() == 0) {
        if (steps > 0)
            ToolButton5Click();
        else
            ToolButton4Click();
        return;
    }
    bar->setValue(bar->value() + steps * bar->singleStep());
}

PreviewKeys::Focus TPrintForm::focusOf(const QObject *watched) const
{
    // The find bar's text is the user's: "." and "," are typed there, not paged with.
    if (m_findBar->isTextField(watched))
        return PreviewKeys::Focus::FindText;
    // Line edits, spin boxes and combo boxes keep their editing keys; the spin box's inner line
    // edit counts as a text field too.
    const bool textField = qobject_cast<const QLineEdit *>(watched)
        || qobject_cast<const QSpinBox *>(watched) || qobject_cast<const QComboBox *>(watched);
    // The thumbnail list and its viewport keep the arrows for moving in the list.
    const bool inList = m_thumbnailPanel
        && (watched == m_thumbnailPanel || watched == m_thumbnailPanel->viewport());
    return textField || inList ? PreviewKeys::Focus::TextField : PreviewKeys::Focus::Page;
}

// --- find ---

void TPrintForm::showFindBar()
{
    // The layout is redone only when the bar appears; Ctrl+F on an open bar only focuses and
    // selects its text again.
    const bool wasHidden = m_findBar->isHidden();
    m_findBar->activate();
    if (wasHidden)
        arrangeControls();
}

void TPrintForm::hideFindBar()
{
    m_findBar->hide();
    // Closing the bar ends the search, so the page loses its highlights.
    m_search.clear();
    refreshHighlights();
    arrangeControls();
    // Focus goes back to the scroll box, where the page keys work.
    ScrollBox1->setFocus();
}

void TPrintForm::findText(const QString &text, Qt::CaseSensitivity sensitivity)
{
    // setText stops the bar's pending search, so text set here does not search a second time.
    if (m_findBar->text() != text)
        m_findBar->setText(text);
    m_search.search(m_run.pages(), text, sensitivity, m_showPage);
    if (m_search.currentIndex() >= 0)
        showCurrentMatch();
    else
        refreshHighlights();
    showFindCount();
}

void TPrintForm::findNext()
{
    // A changed or empty text starts a new search instead of stepping; otherwise matches on pages
    // stored since are taken in before moving.
    if (m_search.text() != m_findBar->text() || m_search.text().isEmpty()) {
        findText(m_findBar->text(), m_findBar->caseSensitivity());
        return;
    }
    m_search.update(m_run.pages());
    // When there is no match to move to, only the count is refreshed.
    if (m_search.next())
        showCurrentMatch();
    showFindCount();
}

void TPrintForm::findPrevious()
{
    if (m_search.text() != m_findBar->text() || m_search.text().isEmpty()) {
        findText(m_findBar->text(), m_findBar->caseSensitivity());
        return;
    }
    m_search.update(m_run.pages());
    if (m_search.previous())
        showCurrentMatch();
    showFindCount();
}

void TPrintForm::showFindCount()
{
    m_findBar->showCount(m_search.currentIndex(), m_search.count());
}

void TPrintForm::showCurrentMatch()
{
    const PageMatch &match = m_search.current();
    // The page changes through the spin box, whose change shows it; the canvas's own page is
    // checked too, in case it differs from m_showPage.
    if (match.page != m_showPage || PreviewPanel->shownPage() != match.page)
        SpinEdit1->setValue(match.page + 1);
    refreshHighlights();
    showFindCount();
    // The match into view, with some room around it.
    const double scale = PreviewPanel->scale();
    // The match box is in page units: scaled by the canvas's scale and offset by its position, it
    // becomes a point in the scroll contents.
    const QPoint centre = PreviewPanel->pos()
        + QPointF(match.box.center().x() * scale, match.box.center().y() * scale).toPoint();
    ScrollBox1->ensureVisible(centre.x(), centre.y(), 50, 50);
}

void TPrintForm::refreshHighlights()
{
    const int page = PreviewPanel->shownPage();
    // With no matches, any highlights on the canvas are cleared.
    if (m_search.count() == 0) {
        if (!PreviewPanel->highlights().isEmpty())
            PreviewPanel->setHighlights({}, -1);
        return;
    }
    const QList<QRect> boxes = m_search.boxesOnPage(page);
    int current = -1;
    if (m_search.currentIndex() >= 0 && m_search.current().page == page)
        current = int(boxes.indexOf(m_search.current().box));
    PreviewPanel->setHighlights(boxes, current);
}

// --- thumbnails ---

bool TPrintForm::thumbnailsVisible() const
{
    return m_thumbnailPanel && !m_thumbnailPanel->isHidden();
}

void TPrintForm::setThumbnailsVisible(bool visible)
{
    // The panel is made on first show and kept afterwards; being made after the constructor, it
    // gets the window's event filter here.
    if (visible && !m_thumbnailPanel) {
        m_thumbnailPanel
            = named(new ThumbnailPanel(m_report, m_run.pages(), this), "thumbnailPanel");
        m_thumbnailPanel->installEventFilter(this);
        m_thumbnailPanel->viewport()->installEventFilter(this);
        connect(m_thumbnailPanel, &ThumbnailPanel::pageClicked, this,
                [this](int page) { SpinEdit1->setValue(page + 1); });
        m_thumbnailPanel->setCurrentPage(PreviewPanel->shownPage());
    }
    if (m_thumbnailPanel)
        m_thumbnailPanel->setVisible(visible);
    // The action is brought in line with its signal blocked, since toggled would call back here.
    if (QAction *thumbnails = command("setThumbnailsVisible"); thumbnails->isChecked() != visible) {
        const QSignalBlocker blocker(thumbnails);
        thumbnails->setChecked(visible);
    }
    arrangeControls();
}

// --- closing ---

void TPrintForm::ToolButton7Click()
{
    // Cancel sets m_cancelled, which the build and a print job read; the window closes at once
    // only when neither is running.
    m_cancelled = true;
    if (!m_building && !m_printing)
        closeWithCancel();
}

void TPrintForm::Button1Click()
{
    // The cover's Cancel stops a print job at the next page without closing the window.
    m_cancelled = true;
}

void TPrintForm::reject()
{
    // Esc and other rejects go through Cancel Preview, so a running build or print job is stopped
    // rather than left running.
    ToolButton7Click();
}

void TPrintForm::Timer1Timer()
{
    // The build and the print command close the window themselves when they end.
    if (m_printOnly && !m_building && !m_printing)
        closeWithCancel();
}

void TPrintForm::closeWithCancel()
{
    m_closed = true;
    m_cancelled = true;
    // The timer stops so Timer1Timer cannot close the window again.
    Timer1->stop();
    done(QDialog::Rejected);
}

void TPrintForm::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    // A close during a build or print job is refused, but m_cancelled, set above, stops that work
    // so a later close succeeds.
    if (m_building || m_printing) {
        event->ignore();
        return;
    }
    m_closed = true;
    Timer1->stop();
    QDialog::closeEvent(event);
}

void TPrintForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The build starts from the event loop after the show, so the window is on screen first.
    if (!m_started)
        QTimer::singleShot(0, this, [this] { startBuild(); });
}

void TPrintForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrangeControls();
}

bool TPrintForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // focusOf(watched) tells PreviewKeys whether the key belongs to a text field, the find
        // text or the page.
        if (FormKeyDown(key->key(), key->modifiers(), key->text(), focusOf(watched)))
            return true;
    } else if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Ctrl+wheel zooms only over the page, not over the tool bar or thumbnails; a wheel event
        // with no vertical turn is still swallowed.
        const bool onPage = watched == PreviewPanel || watched == ScrollBox1->viewport()
            || watched == m_scrollContents || watched == Panel1;
        if (onPage && hasControl(wheel->modifiers())) {
            if (wheel->angleDelta().y() > 0)
                command("zoomIn")->trigger();
            else if (wheel->angleDelta().y() < 0)
                command("zoomOut")->trigger();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == SpinEdit1) {
        // The selection waits for the event loop, after the spin box has handled its own focus-in.
        QTimer::singleShot(0, this, [this] { SpinEdit1Enter(); });
    }
    return QDialog::eventFilter(watched, event);
}

// --- printing and export ---

void TPrintForm::SpeedButton1Click()
{
    // Works on a copy and keeps it only when the dialog is confirmed; the range is clamped to 0 up
    // to the pages stored so far.
    PrintDialogOptions options = PrintDialog1;
    options.minPage = 0;
    options.maxPage = PageCount();
    options.fromPage = std::clamp(options.fromPage, 0, std::max(0, PageCount()));
    options.toPage = std::clamp(options.toPage, 0, std::max(0, PageCount()));
    if (Prompts::instance().PrintDialog(options))
        PrintDialog1 = options;
}

void TPrintForm::ToolButton1Click()
{
    // m_cancelled is cleared, so an earlier Cancel does not stop this print job at its first page.
    m_cancelled = false;
    const int target = ComboBox1->currentIndex();
    if (target < 0 || target >= PreviewOutput::targetNames().size())
        return;
    const QList<int> pages = PreviewOutput::pagesInRange(PrintDialog1, PageCount());
    // The window closes only when something was written; a cancelled dialog or job keeps the
    // preview open.
    if (m_output.send(PreviewOutput::Target(target), pages, PrintDialog1, printProgress()))
        closeWithCancel();
}

PreviewOutput::PrintProgress TPrintForm::printProgress()
{
    PreviewOutput::PrintProgress progress;
    progress.started = [this] {
        // While m_printing is true, closing is refused, and the cover with its Cancel button lies
        // over the page.
        m_printing = true;
        setScrolling(false);
        showPrintCover(true);
        Button1->show();
        arrangeScrollContents();
    };
    progress.printingPage = [this](int page, int lastPage) {
        // Shown from 1: page index 4 with last index 9 reads "5 of 10".
        Panel1->setText(QStringLiteral("%1 of %2").arg(page + 1).arg(lastPage + 1));
    };
    progress.mayContinue = [this] {
        QApplication::processEvents(); // Cancel can be pressed between pages
        return !m_cancelled;
    };
    progress.ended = [this] {
        m_printing = false;
        Button1->hide();
        showPrintCover(false);
        setScrolling(true);
        // Once the cover is lowered, the page on show is drawn again.
        PreviewPage(m_showPage);
    };
    return progress;
}
