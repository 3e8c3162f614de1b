// The designer's file commands (New, Save, Save As, Load), the settings file, the file
// history and the timed backup.
#include "repform.h"
#include "session.h"

#include "prompts.h"
#include "reportfile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

FileDialogOptions reportSaveDialog(const QString &fileName)
{
    FileDialogOptions options;
    options.defaultExt = QStringLiteral("*.QLR");
    options.filter = QStringLiteral("Quill Reports|*.QLR|All Files|*.*");
    options.options = TOpenOptions(ofOverwritePrompt) | ofPathMustExist;
    options.fileName = fileName;
    return options;
}

FileDialogOptions reportOpenDialog()
{
    FileDialogOptions options;
    options.defaultExt = QStringLiteral("*.QLR");
    options.filter = QStringLiteral("Quill Reports|*.QLR|Backup|*.BAK");
    options.options = TOpenOptions(ofPathMustExist) | ofFileMustExist;
    return options;
}

} // namespace

void TRepForm::setCaptionFile(const QString &fileName)
{
    setWindowTitle(tr("Quill Reports V0.20 : ") + fileName);
}

void TRepForm::bindBand(TRepEdit &band)
{
    band.OnComponentSelected
        = [this](TComponent *Sender) { ReportEditor1ComponentSelected(Sender); };
    band.OnHasAdded = [this](TComponent *Sender) { ReportEditor1Added(Sender); };
}

void TRepForm::installReport(std::unique_ptr<TReportEditor> report, const QRect &bounds)
{
    EndCaptionEdit();
    m_report.reset();
    m_report = std::move(report);
    m_report->setParent(ScrollBox1);
    // Behind the rulers, the About button and the caption editor.
    m_report->lower();
    // The zoom is the window's: New, Load and Undo show the next report as the last.
    m_report->SetZoom(m_zoomPercent / 100.0);
    m_report->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    m_report->show();
    for (TRepEdit *band : m_report->Bands())
        bindBand(*band);
}

void TRepForm::applyReadOnly()
{
    const bool editable = !m_report->RepReadOnly;
    m_report->SetEnabled(editable);
    ToolBar2->setEnabled(editable);
    // The bar's commands go with it, so that no one runs them by name on a read-only report.
    for (QToolButton *button : {BitBtn9, BitBtn10, BitBtn11, BitBtn12, BitBtn13, BitBtn14, BitBtn15,
                                BitBtn16, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7})
        button->defaultAction()->setEnabled(editable);
}

void TRepForm::loadReport(const QString &fileName)
{
    LoadName = fileName;
    Load1Click(nullptr);
}

void TRepForm::New1Click()
{
    if (RepChanged) {
        const TModalResult answer = Prompts::instance().MessageDlg(
            tr("Report is not saved. Save now?"), mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel)
            return;
        if (answer == mrYes) {
            Save1Click(BitBtn1);
            RepFileName.clear();
        }
    }
    LoadName.clear();
    RepFileName.clear();
    // A new report has no folder yet: database files are named as chosen until it is saved.
    TSession::instance().setReportDirectory(QString());
    setWindowTitle(tr("Quill Reports V0.20 : (Nothing Loaded)"));
    EndCaptionEdit();
    const QRect bounds = m_report->BoundsRect();
    auto report = std::make_unique<TReportEditor>();
    report->SetCaption(QString());
    installReport(std::move(report), bounds);
    ResetScrolling();
    // A new report takes the user's grid, step and backup settings, and an untouched new
    // report is no unsaved one, whatever was answered above.
    readSettings();
    m_report->ResizeGrid(m_report->FGridX, m_report->FGridY);
    resetHistory();
    RepChanged = false;
}

void TRepForm::BitBtn2Click()
{
    EndCaptionEdit();
    Load1Click(BitBtn2);
}

void TRepForm::ToolButton4Click()
{
    EndCaptionEdit();
    Save1Click(BitBtn3);
    FocusCurrentBand();
}

void TRepForm::SaveAs1Click(QObject *Sender)
{
    Save1Click(Sender);
}

void TRepForm::Save1Click(QObject *Sender)
{
    Errors code = Errors::erNone;
    RepBusy = true;
    QString remembered = RepFileName;
    if (Sender == SaveAs1)
        RepFileName.clear();
    if (RepFileName.isEmpty()) {
        const std::optional<QString> chosen
            = Prompts::instance().SaveDialog(reportSaveDialog(remembered));
        if (!chosen) {
            RepFileName = remembered;
            RepBusy = false;
            return;
        }
        RepFileName = *chosen;
    }
    if (!RepFileName.contains(QLatin1String(".Bak")))
        UpDateMenus(RepFileName);
    RepChanged = false;
    const ReportFileResult saved = ReportFile::Save(*m_report, RepFileName, m_printer);
    if (saved.code != Errors::erNone) {
        code = Errors::erSaveFailed;
        // The report on screen is not in any file yet.
        RepChanged = true;
    } else {
        setCaptionFile(RepFileName);
        TSession::instance().setReportDirectory(QFileInfo(RepFileName).absolutePath());
        // The undo history goes on across a save; this state is the saved one.
        if (!m_savingBackup && m_undo)
            m_undo->markSaved();
    }
    RepBusy = false;
    DisplayErrorCode(code);
}

void TRepForm::Load1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    ResetScrolling();
    RepBusy = true;
    QString fileName = LoadName;
    if (fileName.isEmpty()) {
        const std::optional<QString> chosen = Prompts::instance().OpenDialog(reportOpenDialog());
        if (!chosen) {
            RepBusy = false;
            return;
        }
        fileName = *chosen;
    }
    if (!QFileInfo::exists(fileName)) {
        // A name without a file: the report on screen is saved there next time.
        RepFileName = fileName;
        setCaptionFile(fileName);
        LoadName.clear();
        RepBusy = false;
        return;
    }
    UpDateMenus(fileName);

    ReportFileResult loaded = ReportFile::LoadForDesigner(fileName, &m_printer);
    std::unique_ptr<TReportEditor> report(std::move(loaded.report));
    const bool accepted = !loaded.failed();
    if (accepted) {
        // The loaded report replaces the one on screen and the file becomes the report's; its
        // relative database names are relative to the file's folder, as in a preview from file.
        RepFileName = fileName;
        TSession::instance().setReportDirectory(QFileInfo(fileName).absolutePath());
        const QRect bounds(29, 29, report->Width(), report->Height());
        installReport(std::move(report), bounds);
        applyReadOnly();
        m_report->ResizeGrid(10, 10);
        setCaptionFile(fileName);
        resetHistory();
    }
    // A refused or unreadable file leaves the report on screen with its own name, so that a
    // later Save never writes the shown report over the file that was refused.
    const bool failed = !accepted && loaded.code != Errors::erWrongVersion;
    const Errors code = failed ? Errors::erLoadFailed : loaded.code;
    if (failed) {
        RepBusy = false;
        DisplayErrorCode(code);
    }
    LoadName.clear();
    RepBusy = false;
    readSettings();
    if (!failed)
        DisplayErrorCode(code);
    if (m_report->RepReadOnly)
        Prompts::instance().ShowMessage(tr("This Report is ReadOnly"));
}

bool TRepForm::readSettings()
{
    return DesignerFiles::readSettings(AppDir + QLatin1String(DesignerFiles::SettingsFileName),
                                       *m_report, BackTime)
        == 5;
}

void TRepForm::writeSettings()
{
    DesignerFiles::writeSettings(AppDir + QLatin1String(DesignerFiles::SettingsFileName), *m_report,
                                 BackTime);
}

void TRepForm::UpDateMenus(const QString &Name)
{
    m_history.add(Name);
    const QList<QAction *> items = Load1->actions();
    for (qsizetype i = 2; i < items.size(); ++i) {
        Load1->removeAction(items.at(i));
        delete items.at(i);
    }
    const QStringList &entries = m_history.entries();
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        QString caption = entries.at(i);
        auto *item = new QAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")), Load1);
        item->setObjectName(QStringLiteral("HistOnClick"));
        item->setData(entries.at(i));
        connect(item, &QAction::triggered, this, [this, item] { HistOnClick(item); });
        Load1->addAction(item);
    }
}

void TRepForm::HistOnClick(QAction *Sender)
{
    LoadName = Sender->data().toString();
    Load1Click(Sender);
}

void TRepForm::Timer1Timer()
{
    ++BackCount;
    if (int(BackTime) * 60 > BackCount)
        return;
    BackCount = 0;
    if (RepFileName.isEmpty() || RepBusy)
        return;
    const QString remembered = RepFileName;
    // A backup is no save of the report file: changes not yet saved there stay marked.
    const bool changed = RepChanged;
    RepFileName = DesignerFiles::BackupName(RepFileName);
    m_savingBackup = true;
    Save1Click(this);
    m_savingBackup = false;
    RepChanged = RepChanged || changed;
    RepFileName = remembered;
    setCaptionFile(RepFileName);
}
