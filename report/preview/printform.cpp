#include "printform.h"

#include "canvaspanel.h"
#include "editor.h"
#include "excelexport.h"
#include "pagepainter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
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

} // namespace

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

    BitBtn1 = pictureButton(ToolBarPanel, QStyle::SP_DialogSaveButton, QStringLiteral("Print"));
    BitBtn1->setEnabled(false);
    SpeedButton1 = pictureButton(ToolBarPanel, QStyle::SP_FileDialogDetailedView,
                                 QStringLiteral("Print Setup"));
    BitBtn3
        = pictureButton(ToolBarPanel, QStyle::SP_MediaSkipBackward, QStringLiteral("First Page"));
    BitBtn4
        = pictureButton(ToolBarPanel, QStyle::SP_MediaSeekBackward, QStringLiteral("Prior Page"));
    BitBtn5 = pictureButton(ToolBarPanel, QStyle::SP_MediaSeekForward, QStringLiteral("Next Page"));
    BitBtn6 = pictureButton(ToolBarPanel, QStyle::SP_MediaSkipForward, QStringLiteral("Last Page"));
    BitBtn7 = pictureButton(ToolBarPanel, QStyle::SP_DialogCancelButton,
                            QStringLiteral("Cancel Preview"));
    SpinEdit1 = new QSpinBox(ToolBarPanel);
    SpinEdit1->setToolTip(QStringLiteral("Page Number"));
    SpinEdit1->setRange(INT_MIN, INT_MAX); // no limits of its own: the handler clamps
    SpinEdit1->setValue(1);
    SpinEdit1->setFixedWidth(70);
    Button2 = new QPushButton(QStringLiteral("Page Width"), ToolBarPanel);
    Button3 = new QPushButton(QStringLiteral("Page Fit"), ToolBarPanel);
    Button4 = new QPushButton(QStringLiteral("100%"), ToolBarPanel);
    // Enter belongs to no tool bar button (Esc is the window's cancel).
    for (QPushButton *button : {Button2, Button3, Button4})
        button->setAutoDefault(false);
    BitBtn2 = pictureButton(ToolBarPanel, QStyle::SP_DialogCloseButton,
                            QStringLiteral("Close Preview"));
    ComboBox1 = new QComboBox(ToolBarPanel);
    ComboBox1->addItems(OutputTargets);
    Panel3 = new QLabel(QStringLiteral("Working..."), ToolBarPanel);
    Panel3->setStyleSheet(QStringLiteral("color: red"));

    for (QWidget *w : std::initializer_list<QWidget *>{
             BitBtn1, SpeedButton1, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, SpinEdit1, Button2,
             Button3, Button4, BitBtn2, ComboBox1})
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
    PreviewPanel->setReport(&m_report, &m_run.Pages());
    PreviewPanel->move(CanvasOffset, CanvasOffset);
    ScrollBox1->setWidget(m_scrollContents);
    applyZoom(100);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {50, 100, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i]);
    }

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
}

// The tool bar on top, the status bar at the bottom and the scroll box between them; the
// window keeps no layout manager so that a test can give the scroll box any size.
void TPrintForm::arrangeControls()
{
    const int statusHeight = StatusBar1->sizeHint().height();
    ToolBarPanel->setGeometry(0, 0, width(), ToolBarHeight);
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    ScrollBox1->setGeometry(0, ToolBarHeight, width(),
                            std::max(0, height() - ToolBarHeight - statusHeight));
    arrangeScrollContents();
}

void TPrintForm::arrangeScrollContents()
{
    const QSize viewport = ScrollBox1->viewport()->size();
    const QSize contents(std::max(viewport.width(), PreviewPanel->width() + 2 * CanvasOffset),
                         std::max(viewport.height(), PreviewPanel->height() + 2 * CanvasOffset));
    m_scrollContents->resize(contents);
    Panel1->setGeometry(QRect(QPoint(0, 0), contents));
    Button1->move((Panel1->width() - Button1->width()) / 2,
                  (Panel1->height() - Button1->height()) / 2 + 30);
}

void TPrintForm::applyZoom(int zoom)
{
    m_zoom = std::max(1, zoom);
    PreviewPanel->resize(qRound(m_report.Width() * 100.0 / m_zoom),
                         qRound(m_report.Height() * 100.0 / m_zoom));
    arrangeScrollContents();
}

void TPrintForm::setScrolling(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    ScrollBox1->setHorizontalScrollBarPolicy(policy);
    ScrollBox1->setVerticalScrollBarPolicy(policy);
    if (!on) {
        ScrollBox1->horizontalScrollBar()->setValue(0);
        ScrollBox1->verticalScrollBar()->setValue(0);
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
    Button1->hide();
    Panel1->clear();
    if (printOnly) {
        ToolBarPanel->setEnabled(false);
        setScrolling(false);
        showPrintCover(true);
        Panel1->setText(QStringLiteral("Building Report"));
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
    if (pageIndex == m_showPage)
        PreviewPanel->update();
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
    m_showPage = std::max(0, std::min(m_showPage + 1, PageCount() - 1));
    SpinEdit1->setValue(m_showPage + 1);
}

void TPrintForm::ToolButton6Click()
{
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
    Prompts::instance().ShowMessage(QStringLiteral("Report Editor Size : %1\nPrint Form : %2")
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
        if (!key->text().isEmpty() && FormKeyPress(key->text().at(0)))
            return true;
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
    options.options = TOpenOptions(ofOverwritePrompt) | ofPathMustExist;
    return Prompts::instance().SaveDialog(options);
}

bool TPrintForm::printToPrinter(const QList<int> &pages, const QString &outputFileName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!outputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFileName);
    } else if (!PrintDialog1.printerName.isEmpty()) {
        printer.setPrinterName(PrintDialog1.printerName);
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        showMessage(QStringLiteral("No printer is installed: choose a print file in Print Setup"));
        return false;
    }
    printer.setCopyCount(std::max(1, PrintDialog1.copies));
    printer.setPageLayout(m_printerSettings.toPageLayout());
    return printPages(printer, pages);
}

bool TPrintForm::printPages(QPrinter &printer, const QList<int> &pages)
{
    printer.setDocName(QStringLiteral("Print%1").arg(QRandomGenerator::global()->bounded(100000)));
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(QStringLiteral("The printer could not be started"));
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
        pagePainter.paintPage(painter, m_run.Pages().Items(page), m_run.Pages().Bands(page), scale);
        QApplication::processEvents(); // Cancel can be pressed between pages
        if (m_cancelled) {
            cancelled = true;
            break;
        }
        if (i + 1 < pages.size())
            printer.newPage();
    }
    if (cancelled) {
        printer.abort();
        painter.end();
        // Nothing of an aborted job is kept.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            QFile::remove(printer.outputFileName());
    } else {
        painter.end();
    }

    m_printing = false;
    Button1->hide();
    showPrintCover(false);
    setScrolling(true);
    PreviewPage(m_showPage);
    return !cancelled;
}

bool TPrintForm::exportText(const QList<int> &pages)
{
    const std::optional<QString> fileName
        = askOutputFile(QStringLiteral("Text File"),
                        QStringLiteral("Text Files|*.txt|All Files|*.*"), QStringLiteral("txt"));
    if (!fileName)
        return false;
    QString error;
    if (!PageExport::writeText(*fileName, m_run.Pages(), rangeOf(pages), &error)) {
        showMessage(error);
        return false;
    }
    return true;
}

bool TPrintForm::exportPrintFile(const QList<int> &pages)
{
    const std::optional<QString> fileName
        = askOutputFile(QStringLiteral("Windows Print File"),
                        QStringLiteral("PDF Files|*.pdf|All Files|*.*"), QStringLiteral("pdf"));
    if (!fileName)
        return false;
    return printToPrinter(pages, *fileName);
}

bool TPrintForm::exportExcel(const QList<int> &pages)
{
    const std::optional<QString> fileName = askOutputFile(
        QStringLiteral("Excel"), QStringLiteral("Excel Workbooks|*.xlsx|All Files|*.*"),
        QStringLiteral("xlsx"));
    if (!fileName)
        return false;
    QString error;
    if (!ExcelExport::write(*fileName, m_report, m_run.Pages(), rangeOf(pages), &error)) {
        showMessage(error);
        return false;
    }
    return true;
}
