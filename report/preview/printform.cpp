#include "printform.h"

#include "canvaspanel.h"
#include "editor.h"
#include "excelexport.h"
#include "findbar.h"
#include "outputfile.h"
#include "pagepainter.h"
#include "thumbnailpanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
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

constexpr int ToolBarHeight = 33;
constexpr int CanvasOffset = 5;

QToolButton *pictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    return button;
}

// A button with the desktop theme's icon for what it does, Qt's own picture where the theme
// has none.
QToolButton *themedButton(QWidget *parent, const QString &themeName, const QIcon &fallback,
                          const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(themeName, fallback));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedHeight(28);
    return button;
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

} // namespace

const QList<int> TPrintForm::ZoomSteps
    = {10, 25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 300, 400};

const QStringList TPrintForm::OutputTargets
    = {QStringLiteral("Printer"), QStringLiteral("Text File"), QStringLiteral("Windows Print File"),
       QStringLiteral("Excel")};

TPrintForm::TPrintForm(TReportEditor &report, const QString &masterName, RunHost *caller,
                       bool printOnly, QWidget *parent)
    : QDialog(parent), m_report(report), m_masterName(masterName), m_caller(caller),
      m_printOnly(printOnly)
{
    setWindowTitle(QStringLiteral("Preview"));
    // No system menu and no close box: the tool bar's buttons close the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(14);
    setFont(formFont);
    createControls();
    // The form sees keys before its controls ("." and "," page even in the page number box).
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    resize(800, 600);
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::createControls()
{
    ToolBarPanel = new QFrame(this);
    ToolBarPanel->setFrameShape(QFrame::StyledPanel);
    auto *tools = new QHBoxLayout(ToolBarPanel);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);

    BitBtn1 = themedButton(ToolBarPanel, QStringLiteral("document-print"), drawnPrinterIcon(),
                           QStringLiteral("Print"));
    BitBtn1->setText(tr("Print"));
    BitBtn1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BitBtn1->setEnabled(false);
    SpeedButton1
        = pictureButton(ToolBarPanel, QStyle::SP_FileDialogDetailedView, tr("Print Setup"));
    BitBtn3 = pictureButton(ToolBarPanel, QStyle::SP_MediaSkipBackward, tr("First Page"));
    BitBtn4 = pictureButton(ToolBarPanel, QStyle::SP_MediaSeekBackward, tr("Prior Page"));
    BitBtn5 = pictureButton(ToolBarPanel, QStyle::SP_MediaSeekForward, tr("Next Page"));
    BitBtn6 = pictureButton(ToolBarPanel, QStyle::SP_MediaSkipForward, tr("Last Page"));
    BitBtn7 = themedButton(ToolBarPanel, QStringLiteral("process-stop"),
                           style()->standardIcon(QStyle::SP_BrowserStop), tr("Cancel Preview"));
    BitBtn7->setFixedWidth(28);
    SpinEdit1 = new QSpinBox(ToolBarPanel);
    SpinEdit1->setToolTip(tr("Page Number"));
    // The box goes from 1 to the pages stored so far (updatePageCount); the handler clamps too.
    SpinEdit1->setRange(1, 1);
    SpinEdit1->setValue(1);
    SpinEdit1->setFixedWidth(70);
    pageCountLabel = new QLabel(ToolBarPanel);
    pageCountLabel->setMinimumWidth(60);
    Button2 = new QPushButton(tr("Page Width"), ToolBarPanel);
    Button3 = new QPushButton(tr("Page Fit"), ToolBarPanel);
    Button4 = new QPushButton(QStringLiteral("100%"), ToolBarPanel);
    // Enter belongs to no tool bar button (Esc is the window's cancel).
    for (QPushButton *button : {Button2, Button3, Button4})
        button->setAutoDefault(false);
    BitBtn2
        = themedButton(ToolBarPanel, QStringLiteral("window-close"),
                       style()->standardIcon(QStyle::SP_TitleBarCloseButton), tr("Close Preview"));
    BitBtn2->setText(tr("Close"));
    BitBtn2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ComboBox1 = new QComboBox(ToolBarPanel);
    ComboBox1->addItems(OutputTargets);
    thumbnailsButton
        = themedButton(ToolBarPanel, QStringLiteral("view-preview"),
                       style()->standardIcon(QStyle::SP_FileDialogListView), tr("Thumbnails (F4)"));
    thumbnailsButton->setCheckable(true);
    thumbnailsButton->setFixedWidth(28);
    findButton = themedButton(ToolBarPanel, QStringLiteral("edit-find"),
                              style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              tr("Find (Ctrl+F)"));
    findButton->setFixedWidth(28);
    Panel3 = new QLabel(QStringLiteral("Working..."), ToolBarPanel);
    Panel3->setStyleSheet(QStringLiteral("color: red"));

    for (QWidget *w : std::initializer_list<QWidget *>{
             BitBtn1, SpeedButton1, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, SpinEdit1,
             pageCountLabel, Button2, Button3, Button4, BitBtn2, ComboBox1, thumbnailsButton,
             findButton})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(Panel3);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setWidgetResizable(false);
    m_scrollContents = new QWidget;
    Panel2 = new QWidget(m_scrollContents);
    Panel2->setGeometry(0, 0, 10, 10);
    Panel2->setAutoFillBackground(true);
    Panel2->setPalette(QPalette(Qt::white));
    Panel1 = new QLabel(m_scrollContents);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Button1 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    Button1->setAutoDefault(false);
    Button1->hide();
    PreviewPanel = new TCanvasPanel(m_scrollContents);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setReport(&m_report, &m_run.pages());
    ScrollBox1->setWidget(m_scrollContents);
    applyZoom(100);

    findBar = new FindBar(this);
    findBar->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {50, 100, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    // The middle panel grows for "Cancelled after N pages".
    StatusPanels[1]->setMinimumWidth(widths[1]);
    StatusPanels[1]->setMaximumWidth(QWIDGETSIZE_MAX);
    StatusPanels[2]->setText(QStringLiteral("%1 %").arg(displayPercent()));
    updatePageCount();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->start();

    connect(BitBtn1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(BitBtn4, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
    connect(BitBtn5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
    connect(BitBtn6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    connect(BitBtn7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
    connect(BitBtn2, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
    connect(SpinEdit1, &QSpinBox::textChanged, this, [this] { SpinEdit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(thumbnailsButton, &QToolButton::toggled, this,
            [this](bool on) { setThumbnailsVisible(on); });
    connect(findButton, &QToolButton::clicked, this, [this] { showFindBar(); });
    connect(findBar, &FindBar::searchChanged, this,
            [this] { findText(findBar->text(), findBar->caseSensitivity()); });
    connect(findBar, &FindBar::nextRequested, this, [this] { findNext(); });
    connect(findBar, &FindBar::previousRequested, this, [this] { findPrevious(); });
    connect(findBar, &FindBar::closeRequested, this, [this] { hideFindBar(); });
}

// The tool bar on top, the status bar at the bottom and the scroll box between them; the
// window keeps no layout manager so that a test can give the scroll box any size.
void TPrintForm::arrangeControls()
{
    const int statusHeight = StatusBar1->sizeHint().height();
    ToolBarPanel->setGeometry(0, 0, width(), ToolBarHeight);
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    int bottom = height() - statusHeight;
    if (findBar->isVisibleTo(this)) {
        const int findHeight = findBar->sizeHint().height();
        bottom -= findHeight;
        findBar->setGeometry(0, bottom, width(), findHeight);
    }
    int left = 0;
    if (thumbnailsVisible()) {
        left = thumbnailPanel->preferredWidth();
        thumbnailPanel->setGeometry(0, ToolBarHeight, left, std::max(0, bottom - ToolBarHeight));
    }
    ScrollBox1->setGeometry(left, ToolBarHeight, std::max(0, width() - left),
                            std::max(0, bottom - ToolBarHeight));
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
    const bool scrolling = ScrollBox1->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    bool vertical = scrolling && page.height() > most.height();
    bool horizontal = scrolling && page.width() > most.width() - (vertical ? bar : 0);
    if (horizontal && !vertical)
        vertical = scrolling && page.height() > most.height() - bar;
    return QSize(most.width() - (vertical ? bar : 0), most.height() - (horizontal ? bar : 0));
}

int TPrintForm::displayPercent() const
{
    return m_stepPercent > 0 ? m_stepPercent : qRound(10000.0 / m_zoom);
}

void TPrintForm::arrangeScrollContents()
{
    const QSize viewport = visibleViewSize();
    const QSize contents(std::max(viewport.width(), PreviewPanel->width() + 2 * CanvasOffset),
                         std::max(viewport.height(), PreviewPanel->height() + 2 * CanvasOffset));
    m_scrollContents->resize(contents);
    // The page stands in the middle of the view when it fits, else CanvasOffset from the edge.
    PreviewPanel->move((contents.width() - PreviewPanel->width()) / 2,
                       (contents.height() - PreviewPanel->height()) / 2);
    Panel1->setGeometry(QRect(QPoint(0, 0), contents));
    Button1->move((Panel1->width() - Button1->width()) / 2,
                  (Panel1->height() - Button1->height()) / 2 + 30);
}

void TPrintForm::applyZoom(int zoom)
{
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
    PreviewPanel->resize(qRound(m_report.Width() * factor), qRound(m_report.Height() * factor));
    arrangeScrollContents();
    if (StatusPanels[2])
        StatusPanels[2]->setText(QStringLiteral("%1 %").arg(displayPercent()));
}

void TPrintForm::setScrolling(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    ScrollBox1->setHorizontalScrollBarPolicy(policy);
    ScrollBox1->setVerticalScrollBarPolicy(policy);
    if (!on) {
        ScrollBox1->horizontalScrollBar()->setValue(0);
        ScrollBox1->verticalScrollBar()->setValue(0);
    } else {
        arrangeScrollContents(); // the page may need the scroll bars again
    }
}

void TPrintForm::showPrintCover(bool on)
{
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
    if (m_started)
        return;
    m_started = true;
    m_building = true;
    m_cancelled = false;
    m_run.RunPrint(m_masterName, m_report, *this, m_printOnly);
    m_building = false;
    QApplication::restoreOverrideCursor();
    if (m_printOnly)
        closeWithCancel();
}

void TPrintForm::buildStarted(bool printOnly)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ComboBox1->setCurrentIndex(0);
    repaint();
    m_zoom = 100;
    m_stepPercent = 0;
    StatusPanels[2]->setText(QStringLiteral("%1 %").arg(displayPercent()));
    Button1->hide();
    Panel1->clear();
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
    StatusPanels[1]->setText(text);
}

void TPrintForm::pageStored(int pageIndex)
{
    updatePageCount();
    if (thumbnailPanel)
        thumbnailPanel->pagesAdded();
    if (!m_search.text().isEmpty()) {
        const int before = m_search.count();
        m_search.update(m_run.pages());
        if (before == 0 && m_search.count() > 0)
            showCurrentMatch(); // the first match of a search typed during the build
        else
            showFindCount();
    }
    if (pageIndex == m_showPage) {
        PreviewPanel->update();
        refreshHighlights();
    }
}

void TPrintForm::firstPageReady()
{
    PreviewPage(0);
}

void TPrintForm::processEvents()
{
    QApplication::processEvents();
}

void TPrintForm::buildFinished()
{
    BitBtn1->setEnabled(true);
    updatePageCount();
    // The last page of a cancelled build carries totals over the records read so far.
    m_buildCancelled = m_cancelled;
    if (m_buildCancelled) {
        StatusPanels[1]->setText(PageCount() == 1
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
        SpinEdit1->setMaximum(std::max(1, pages));
    }
    pageCountLabel->setText(tr("of %1").arg(pages));
}

void TPrintForm::setReportFileName(const QString &fileName)
{
    m_reportFileName = fileName;
    const QString name = reportName();
    setWindowTitle(name.isEmpty() ? tr("Preview") : tr("Preview - %1").arg(name));
}

QString TPrintForm::reportName() const
{
    if (!m_reportFileName.isEmpty())
        return QFileInfo(m_reportFileName).completeBaseName();
    return m_report.Name();
}

QString TPrintForm::documentTitle() const
{
    QString title = reportName();
    if (title.isEmpty())
        title = tr("Report");
    if (m_buildCancelled)
        title += PageCount() == 1 ? tr(" (cancelled after 1 page)")
                                  : tr(" (cancelled after %1 pages)").arg(PageCount());
    return title;
}

QString TPrintForm::suggestedFileName(const QString &extension) const
{
    QString name = reportName();
    if (name.isEmpty())
        name = tr("Report");
    const QString file = name + u'.' + extension;
    if (m_reportFileName.isEmpty())
        return file;
    return QFileInfo(m_reportFileName).absoluteDir().filePath(file);
}

void TPrintForm::printAll()
{
    Button1->hide();
    PrintDialog1.printRange = prAllPages;
    ComboBox1->setCurrentIndex(0);
    ToolButton1Click();
}

void TPrintForm::beforePreview(TDataSet *&masterSet)
{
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
    return m_caller ? m_caller->now() : RunHost::now();
}

// --- paging ---

void TPrintForm::PreviewPage(int page)
{
    PreviewPanel->ShowPage(page);
    refreshHighlights();
    if (thumbnailPanel)
        thumbnailPanel->setCurrentPage(page);
}

void TPrintForm::ToolButton3Click()
{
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
    const int typed = SpinEdit1->cleanText().trimmed().toInt(&isNumber);
    if (!isNumber)
        return; // an empty (or half-typed) box shows nothing new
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

bool TPrintForm::FormKeyPress(QChar key)
{
    if (key != u'.' && key != u',')
        return false;
    const int step = key == u'.' ? 1 : -1;
    SpinEdit1->setValue(std::max(1, std::min(SpinEdit1->value() + step, PageCount())));
    return true;
}

bool TPrintForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_F2 || !(modifiers & Qt::ControlModifier))
        return false;
    Prompts::instance().ShowMessage(tr("Report Editor Size : %1\nPrint Form : %2")
                                        .arg(sizeof(TReportEditor))
                                        .arg(sizeof(TPrintForm)));
    return true;
}

// --- zoom ---

void TPrintForm::Button2Click()
{
    const int available = ScrollBox1->width() - 34;
    if (available <= 0)
        return;
    setScrolling(false);
    applyZoom(qRound(double(m_report.Width()) / available * 100));
    setScrolling(true);
}

void TPrintForm::Button3Click()
{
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
    const double centreX
        = (horizontal->value() + view.width() / 2.0 - PreviewPanel->x()) / oldWidth;
    const double centreY
        = (vertical->value() + view.height() / 2.0 - PreviewPanel->y()) / oldHeight;
    applyPercent(percent);
    const QSize newView = visibleViewSize();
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
    bar->setRange(0, std::max(0, m_scrollContents->height() - visibleViewSize().height()));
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

bool TPrintForm::viewerKeyDown(int key, Qt::KeyboardModifiers modifiers, bool inTextField)
{
    const bool control = hasControl(modifiers);
    const bool shift = modifiers & Qt::ShiftModifier;
    // Keys that work wherever the focus is.
    switch (key) {
    case Qt::Key_PageDown:
        ToolButton5Click();
        return true;
    case Qt::Key_PageUp:
        ToolButton4Click();
        return true;
    case Qt::Key_F3:
        if (shift)
            findPrevious();
        else
            findNext();
        return true;
    case Qt::Key_F4:
        thumbnailsButton->toggle();
        return true;
    case Qt::Key_F:
        if (!control)
            break;
        showFindBar();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (!control)
            break;
        zoomIn();
        return true;
    case Qt::Key_Minus:
        if (!control)
            break;
        zoomOut();
        return true;
    case Qt::Key_0:
        if (!control)
            break;
        Button4Click();
        return true;
    default:
        break;
    }
    if (inTextField || control)
        return false;
    // Keys a text field uses for editing.
    switch (key) {
    case Qt::Key_Space:
        if (shift)
            ToolButton4Click();
        else
            ToolButton5Click();
        return true;
    case Qt::Key_Backspace:
        ToolButton4Click();
        return true;
    case Qt::Key_Home:
        ToolButton3Click();
        return true;
    case Qt::Key_End:
        ToolButton6Click();
        return true;
    case Qt::Key_Down:
        scrollLines(1);
        return true;
    case Qt::Key_Up:
        scrollLines(-1);
        return true;
    case Qt::Key_Right:
        scrollColumns(1);
        return true;
    case Qt::Key_Left:
        scrollColumns(-1);
        return true;
    default:
        return false;
    }
}

bool TPrintForm::isTextField(const QObject *watched) const
{
    return qobject_cast<const QLineEdit *>(watched) || qobject_cast<const QSpinBox *>(watched)
        || qobject_cast<const QComboBox *>(watched);
}

// --- find ---

void TPrintForm::showFindBar()
{
    const bool wasHidden = findBar->isHidden();
    findBar->activate();
    if (wasHidden)
        arrangeControls();
}

void TPrintForm::hideFindBar()
{
    findBar->hide();
    m_search.clear();
    refreshHighlights();
    arrangeControls();
    ScrollBox1->setFocus();
}

void TPrintForm::findText(const QString &text, Qt::CaseSensitivity sensitivity)
{
    if (findBar->text() != text)
        findBar->setText(text);
    m_search.search(m_run.pages(), text, sensitivity, m_showPage);
    if (m_search.currentIndex() >= 0)
        showCurrentMatch();
    else
        refreshHighlights();
    showFindCount();
}

void TPrintForm::findNext()
{
    if (m_search.text() != findBar->text() || m_search.text().isEmpty()) {
        findText(findBar->text(), findBar->caseSensitivity());
        return;
    }
    m_search.update(m_run.pages());
    if (m_search.next())
        showCurrentMatch();
    showFindCount();
}

void TPrintForm::findPrevious()
{
    if (m_search.text() != findBar->text() || m_search.text().isEmpty()) {
        findText(findBar->text(), findBar->caseSensitivity());
        return;
    }
    m_search.update(m_run.pages());
    if (m_search.previous())
        showCurrentMatch();
    showFindCount();
}

void TPrintForm::showFindCount()
{
    findBar->showCount(m_search.currentIndex(), m_search.count());
}

void TPrintForm::showCurrentMatch()
{
    const PageMatch &match = m_search.current();
    if (match.page != m_showPage || PreviewPanel->shownPage() != match.page)
        SpinEdit1->setValue(match.page + 1);
    refreshHighlights();
    showFindCount();
    // The match into view, with some room around it.
    const double scale = PreviewPanel->scale();
    const QPoint centre = PreviewPanel->pos()
        + QPointF(match.box.center().x() * scale, match.box.center().y() * scale).toPoint();
    ScrollBox1->ensureVisible(centre.x(), centre.y(), 50, 50);
}

void TPrintForm::refreshHighlights()
{
    const int page = PreviewPanel->shownPage();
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
    return thumbnailPanel && !thumbnailPanel->isHidden();
}

void TPrintForm::setThumbnailsVisible(bool visible)
{
    if (visible && !thumbnailPanel) {
        thumbnailPanel = new ThumbnailPanel(m_report, m_run.pages(), this);
        thumbnailPanel->installEventFilter(this);
        thumbnailPanel->viewport()->installEventFilter(this);
        connect(thumbnailPanel, &ThumbnailPanel::pageClicked, this,
                [this](int page) { SpinEdit1->setValue(page + 1); });
        thumbnailPanel->setCurrentPage(PreviewPanel->shownPage());
    }
    if (thumbnailPanel)
        thumbnailPanel->setVisible(visible);
    if (thumbnailsButton->isChecked() != visible) {
        const QSignalBlocker blocker(thumbnailsButton);
        thumbnailsButton->setChecked(visible);
    }
    arrangeControls();
}

// --- closing ---

void TPrintForm::ToolButton7Click()
{
    m_cancelled = true;
    if (!m_building && !m_printing)
        closeWithCancel();
}

void TPrintForm::Button1Click()
{
    m_cancelled = true;
}

void TPrintForm::reject()
{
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
    Timer1->stop();
    done(QDialog::Rejected);
}

void TPrintForm::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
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
        auto *key = static_cast<QKeyEvent *>(event);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
        // The find bar's text is the user's: "." and "," are typed there, not paged with.
        const bool inFindBar = watched == findBar->edit();
        if (!inFindBar && !key->text().isEmpty() && FormKeyPress(key->text().at(0)))
            return true;
        const bool inList = thumbnailPanel
            && (watched == thumbnailPanel || watched == thumbnailPanel->viewport());
        if (viewerKeyDown(key->key(), key->modifiers(), isTextField(watched) || inList))
            return true;
    } else if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const bool onPage = watched == PreviewPanel || watched == ScrollBox1->viewport()
            || watched == m_scrollContents || watched == Panel1;
        if (onPage && hasControl(wheel->modifiers())) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == SpinEdit1) {
        QTimer::singleShot(0, this, [this] { SpinEdit1Enter(); });
    }
    return QDialog::eventFilter(watched, event);
}

// --- printing and export ---

void TPrintForm::SpeedButton1Click()
{
    PrintDialogOptions options = PrintDialog1;
    options.minPage = 0;
    options.maxPage = PageCount();
    options.fromPage = std::clamp(options.fromPage, 0, std::max(0, PageCount()));
    options.toPage = std::clamp(options.toPage, 0, std::max(0, PageCount()));
    if (Prompts::instance().PrintDialog(options))
        PrintDialog1 = options;
}

QList<int> TPrintForm::pagesInPrintRange() const
{
    int first = 0;
    int last = PageCount() - 1;
    if (PrintDialog1.printRange == prPageNums && PrintDialog1.toPage != 0) {
        first = std::max(0, PrintDialog1.fromPage - 1);
        last = std::min(last, PrintDialog1.toPage - 1);
    }
    QList<int> pages;
    for (int page = first; page <= last; ++page)
        pages.append(page);
    return pages;
}

PageRange TPrintForm::rangeOf(const QList<int> &pages) const
{
    if (pages.isEmpty())
        return {PageCount(), PageCount()}; // selects nothing
    return {pages.first(), pages.last()};
}

void TPrintForm::ToolButton1Click()
{
    m_cancelled = false;
    const QList<int> pages = pagesInPrintRange();
    bool written = false;
    switch (ComboBox1->currentIndex()) {
    case 0:
        written = printToPrinter(pages, PrintDialog1.outputFileName);
        break;
    case 1:
        written = exportText(pages);
        break;
    case 2:
        written = exportPrintFile(pages);
        break;
    case 3:
        written = exportExcel(pages);
        break;
    default:
        break;
    }
    if (written)
        closeWithCancel();
}

std::optional<QString> TPrintForm::askOutputFile(const QString &title, const QString &filter,
                                                 const QString &extension)
{
    FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    options.defaultExt = extension;
    options.fileName = suggestedFileName(extension);
    if (!m_reportFileName.isEmpty())
        options.initialDir = QFileInfo(m_reportFileName).absolutePath();
    options.options = TOpenOptions(ofOverwritePrompt) | ofPathMustExist;
    return Prompts::instance().SaveDialog(options);
}

namespace {

// The PDF engine does not report failed writes: a print file cut short by a full disk or a file
// size limit lacks the end-of-file marker that a complete one ends with.
bool endsLikeACompletePdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - 32)))
        return false;
    return file.readAll().contains("%%EOF");
}

} // namespace

bool TPrintForm::printToPrinter(const QList<int> &pages, const QString &outputFileName)
{
    QPrinter printer(QPrinter::HighResolution);
    // A print file is written under a temporary name and put under its own once complete: a
    // cancelled job or a full disk leaves whatever file had the name before.
    std::unique_ptr<OutputFile> output;
    if (!outputFileName.isEmpty()) {
        output = std::make_unique<OutputFile>(outputFileName);
        QString error;
        if (!output->prepare(&error)) {
            showMessage(error);
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output->path());
    } else if (!PrintDialog1.printerName.isEmpty()) {
        printer.setPrinterName(PrintDialog1.printerName);
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        showMessage(tr("No printer is installed: choose a print file in Print Setup"));
        return false;
    }
    printer.setCopyCount(std::max(1, PrintDialog1.copies));
    printer.setPageLayout(m_printerSettings.toPageLayout());
    const bool printed = printPages(printer, pages);
    if (!printed || !output)
        return printed;
    QString error;
    if (!endsLikeACompletePdf(output->path())) {
        output->discard(); // the space goes back before the user reads why
        showMessage(tr("%1: cut short (a full disk or a file size limit)").arg(outputFileName));
        return false;
    }
    if (!output->commit(&error)) {
        showMessage(error);
        return false;
    }
    return true;
}

bool TPrintForm::printPages(QPrinter &printer, const QList<int> &pages)
{
    // A print file is a document of its own: it is titled after the report. A printer job
    // keeps the job name printer queues have always shown.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setDocName(documentTitle());
        printer.setCreator(QStringLiteral("Quill Reports"));
    } else {
        printer.setDocName(
            QStringLiteral("Print%1").arg(QRandomGenerator::global()->bounded(100000)));
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(tr("The printer could not be started"));
        return false;
    }
    m_printing = true;
    setScrolling(false);
    showPrintCover(true);
    Button1->show();
    arrangeScrollContents();

    // The page is enlarged to the printable width whatever the zoom: the printout does not
    // depend on how the page is shown.
    const PagePainter pagePainter(m_report);
    const double scale = double(printer.width()) / std::max(1, m_report.Width());
    const int lastPage = pages.isEmpty() ? 0 : pages.last();
    bool cancelled = false;
    for (int i = 0; i < pages.size(); ++i) {
        const int page = pages.at(i);
        Panel1->setText(QStringLiteral("%1 of %2").arg(page + 1).arg(lastPage + 1));
        pagePainter.paintPage(painter, m_run.pages().items(page), m_run.pages().bands(page), scale);
        QApplication::processEvents(); // Cancel can be pressed between pages
        if (m_cancelled) {
            cancelled = true;
            break;
        }
        if (i + 1 < pages.size())
            printer.newPage();
    }
    // Nothing of an aborted print file is kept: printToPrinter() discards it.
    if (cancelled)
        printer.abort();
    painter.end();

    m_printing = false;
    Button1->hide();
    showPrintCover(false);
    setScrolling(true);
    PreviewPage(m_showPage);
    return !cancelled;
}

bool TPrintForm::exportText(const QList<int> &pages)
{
    const std::optional<QString> fileName = askOutputFile(
        tr("Text File"), tr("Text Files|*.txt|All Files|*.*"), QStringLiteral("txt"));
    if (!fileName)
        return false;
    QString error;
    if (!PageExport::writeText(*fileName, m_run.pages(), rangeOf(pages), &error)) {
        showMessage(error);
        return false;
    }
    tellSaved(*fileName);
    return true;
}

bool TPrintForm::exportPrintFile(const QList<int> &pages)
{
    const std::optional<QString> fileName = askOutputFile(
        tr("Windows Print File"), tr("PDF Files|*.pdf|All Files|*.*"), QStringLiteral("pdf"));
    if (!fileName)
        return false;
    if (!printToPrinter(pages, *fileName))
        return false;
    tellSaved(*fileName);
    return true;
}

bool TPrintForm::exportExcel(const QList<int> &pages)
{
    const std::optional<QString> fileName = askOutputFile(
        tr("Excel"), tr("Excel Workbooks|*.xlsx|All Files|*.*"), QStringLiteral("xlsx"));
    if (!fileName)
        return false;
    QString error;
    if (!ExcelExport::write(*fileName, m_report, m_run.pages(), rangeOf(pages), &error, {},
                            documentTitle())) {
        showMessage(error);
        return false;
    }
    tellSaved(*fileName);
    return true;
}

void TPrintForm::tellSaved(const QString &fileName)
{
    // The window closes after the print command: the user learns here where the pages went.
    showMessage(tr("The report was saved to %1").arg(QDir::toNativeSeparators(fileName)));
}
