// The designer's undo and redo: which commands and surface events make a step, what each step
// is called, and how an earlier state of the report comes back onto the surface.
#include "repform.h"

#include "captionedit.h"
#include "labelfit.h"
#include "namedcommands.h"
#include "replabel.h"
#include "reportfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QUndoStack>

#include <exception>

namespace {

// Merge ids of the key steps: the moves of one run of arrow keys are one step, and so are
// its resizes.
constexpr int KeyMoveMerge = 1;
constexpr int KeyResizeMerge = 2;

QString plainText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

void TRepForm::buildHistory()
{
    m_undo = new ReportHistory([this] { return captureReport(); },
                               [this](const QByteArray &state) { restoreReport(state); }, this);
    connect(&m_undo->stack(), &QUndoStack::indexChanged, this, &TRepForm::updateHistoryCommands);
    connect(&m_undo->stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        // Undoing back to the saved report leaves nothing unsaved; any other step does.
        if (!m_resettingHistory)
            RepChanged = !clean;
    });
    resetHistory();
}

void TRepForm::resetHistory()
{
    // Forgetting the steps is no save: the mark of unsaved changes stays as New and Load
    // leave it.
    m_resettingHistory = true;
    m_undo->reset();
    m_resettingHistory = false;
    updateHistoryCommands();
}

void TRepForm::recordCommands()
{
    // The file, printing and history commands change no report; the add-label tools only arm
    // the bands, and what they set there goes with the label that the next click adds.
    static const QStringList unrecorded{QStringLiteral("New1Click"),
                                        QStringLiteral("BitBtn1Click"),
                                        QStringLiteral("CreateFrom1Click"),
                                        QStringLiteral("Load1Click"),
                                        QStringLiteral("BitBtn2Click"),
                                        QStringLiteral("Save1Click"),
                                        QStringLiteral("SaveAs1Click"),
                                        QStringLiteral("ToolButton4Click"),
                                        QStringLiteral("Quit1Click"),
                                        QStringLiteral("ToolButton2Click"),
                                        QStringLiteral("Print1Click"),
                                        QStringLiteral("ToolButton9Click"),
                                        QStringLiteral("Button1Click"),
                                        QStringLiteral("Undo1Click"),
                                        QStringLiteral("Redo1Click"),
                                        QStringLiteral("Delete1Click"),
                                        QStringLiteral("ToolButton5Click"),
                                        QStringLiteral("ToolButton6Click"),
                                        QStringLiteral("ToolButton8ClickToolButton8Click"),
                                        QStringLiteral("aClick"),
                                        QStringLiteral("ToolButton19Click"),
                                        QStringLiteral("BitBtn19Click"),
                                        QStringLiteral("Copy1Click"),
                                        QStringLiteral("fClick"),
                                        QStringLiteral("ZoomIn1Click"),
                                        QStringLiteral("ZoomOut1Click"),
                                        QStringLiteral("ActualSize1Click")};
    const QHash<QString, QString> names{
        {QStringLiteral("Report1Click"), tr("Report Options")},
        {QStringLiteral("Tables1Click"), tr("Report Tables")},
        {QStringLiteral("SelectAll1Click"), tr("Select All")},
    };
    const QList<QAction *> actions = findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    for (QAction *action : actions) {
        const QString handler = action->objectName();
        if (handler.isEmpty() || unrecorded.contains(handler))
            continue;
        // Connected after the handler, so this runs once the command is done.
        connect(action, &QAction::triggered, this, [this, action, names] {
            recordChange(names.value(action->objectName(), plainText(action->text())));
        });
    }
    connect(ComboBox1, &QComboBox::activated, this, [this] { recordChange(tr("Font")); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { recordChange(tr("Font Size")); });
}

void TRepForm::recordChange(const QString &what, ReportHistory::Merge merge)
{
    if (!m_undo)
        return;
    if (merge.id < 0)
        ++m_keyRun;
    m_undo->checkpoint(what, merge);
    showSelection();
}

QByteArray TRepForm::captureReport() const
{
    // A band takes the colour of its settings record when it paints, and its colour is stored:
    // a state taken before the band was painted would differ from the same report painted. The
    // colour is taken over here as the paint would, so that painting makes no step.
    for (TRepEdit *band : m_report->Bands()) {
        if (band->Color() != band->FSettings.BandColor)
            band->SetColor(band->FSettings.BandColor);
    }
    try {
        return ReportFile::toBytes(*m_report, m_printer);
    } catch (const std::exception &) {
        // A state that cannot be written is no step; the next one takes the change along.
        return QByteArray();
    }
}

void TRepForm::restoreReport(const QByteArray &state)
{
    ReportFileResult restored = ReportFile::fromBytesForDesigner(state, &m_printer);
    if (!restored.report)
        return;
    std::unique_ptr<TReportEditor> report = std::move(restored.report);
    // The grid and the key steps are the designer's settings, not the report's.
    report->FGridX = m_report->FGridX;
    report->FGridY = m_report->FGridY;
    report->FStepX = m_report->FStepX;
    report->FStepY = m_report->FStepY;
    // The selection comes back where its labels still are.
    QList<int> selectedTags;
    for (const TRepLabel *label : m_report->SelectedLabels())
        selectedTags.append(label->Tag());
    const TRepEdit *focused = focusedBand();
    const QString focusedName = focused ? focused->Name() : QString();
    const QRect bounds(m_report->pos(), QSize(report->Width(), report->Height()));
    installReport(std::move(report), bounds);
    applyReadOnly();
    m_report->ResizeGrid(m_report->FGridX, m_report->FGridY);
    updateGridSurface();
    for (TRepEdit *band : m_report->Bands()) {
        for (TRepLabel *label : band->Labels()) {
            if (selectedTags.contains(label->Tag()))
                band->FSelected.Add(QString::number(label->Tag()), label);
        }
        if (band->Name() == focusedName || (focusedName.isEmpty() && band->FSelected.Count() > 0))
            band->setFocus(Qt::OtherFocusReason);
        band->update();
    }
    updateSelectionTools();
    showSelection();
}

void TRepForm::updateHistoryCommands()
{
    const QUndoStack &stack = m_undo->stack();
    Undo1->setEnabled(stack.canUndo());
    Undo1->setText(stack.canUndo() ? tr("&Undo %1").arg(stack.undoText()) : tr("&Undo"));
    Redo1->setEnabled(stack.canRedo());
    Redo1->setText(stack.canRedo() ? tr("&Redo %1").arg(stack.redoText()) : tr("&Redo"));
}

void TRepForm::Undo1Click()
{
    // A caption being typed and a change still waiting for its step come first.
    EndCaptionEdit();
    surfaceCheckpoint();
    m_undo->stack().undo();
}

void TRepForm::Redo1Click()
{
    EndCaptionEdit();
    surfaceCheckpoint();
    m_undo->stack().redo();
}

void TRepForm::Delete1Click()
{
    quint16 key = 46;
    FormKeyDown(key);
}

bool TRepForm::isOnSurface(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget || !m_report || widget == Edit1)
        return false;
    return widget == m_report.get() || m_report->isAncestorOf(widget);
}

void TRepForm::noteSurfaceEvent(QWidget *target, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = dynamic_cast<TRepLabel *>(target);
        auto *band
            = label ? dynamic_cast<TRepEdit *>(label->Parent()) : dynamic_cast<TRepEdit *>(target);
        ++m_keyRun;
        m_pendingMerge = {};
        if (mouse->button() == Qt::RightButton)
            m_pendingChange = label ? tr("Label Properties") : tr("Panel Properties");
        else if (band && band->FAddMode)
            m_pendingChange = tr("Add Label");
        else if (label)
            m_pendingChange = label->Cursor() == crDefault || label->Cursor() == crArrow
                ? tr("Move")
                : tr("Resize");
        else if (band && band->Cursor() == crVSplit)
            m_pendingChange = tr("Resize Band");
        else
            m_pendingChange = tr("Edit");
        scheduleSurfaceCheckpoint();
        break;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isArrowKey(key->key())) {
            const bool resize = key->modifiers().testFlag(Qt::ShiftModifier);
            m_pendingChange = resize ? tr("Resize") : tr("Move");
            m_pendingMerge = {resize ? KeyResizeMerge : KeyMoveMerge, m_keyRun};
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_pendingChange = tr("Label Properties");
            m_pendingMerge = {};
        }
        scheduleSurfaceCheckpoint();
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        scheduleSurfaceCheckpoint();
        break;
    default:
        break;
    }
}

void TRepForm::scheduleSurfaceCheckpoint()
{
    if (m_checkpointQueued)
        return;
    m_checkpointQueued = true;
    // After the event has been handled, dialogs it opened included.
    QMetaObject::invokeMethod(this, &TRepForm::surfaceCheckpoint, Qt::QueuedConnection);
}

void TRepForm::surfaceCheckpoint()
{
    m_checkpointQueued = false;
    showSelection();
    // A dialog of the window still open has not applied its result; its closing brings the
    // window back, and the step is taken then.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
        return;
    if (!m_undo || m_undo->isRestoring())
        return;
    // During a press a label shows black and a drag is half done: the step is taken when the
    // button is released.
    for (const TRepEdit *band : m_report->Bands()) {
        if (band->FMouseDown)
            return;
    }
    if (m_addedLabel) {
        LabelFit::fitWidthToCaption(*m_addedLabel, m_addedMinimumWidth);
        m_addedLabel = nullptr;
    }
    const ReportHistory::Merge merge = m_pendingMerge;
    if (m_undo->checkpoint(m_pendingChange.isEmpty() ? tr("Edit") : m_pendingChange, merge)
        && merge.id < 0)
        ++m_keyRun;
}
