// The designer's band commands, the in-place caption editor and the tools that follow the
// selection.
#include "repform.h"

#include "captionedit.h"
#include "labelfit.h"
#include "prompts.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolButton>

#include <climits>

TRepEdit *TRepForm::focusedBand() const
{
    return m_report ? m_report->FocusedBand() : nullptr;
}

void TRepForm::ReportEditor1ComponentSelected(TComponent *Sender)
{
    Q_UNUSED(Sender);
    RepChanged = true;
    updateSelectionTools();
}

void TRepForm::updateSelectionTools()
{
    const auto enable = [](std::initializer_list<QToolButton *> buttons, bool enabled) {
        for (QToolButton *button : buttons)
            button->defaultAction()->setEnabled(enabled);
    };
    enable({ToolButton20}, m_report->MaySnapToGrid());
    enable({ToolButton10, ToolButton11, ToolButton12, ToolButton13, BitBtn20, BitBtn21},
           m_report->MayAlign());
    enable({ToolButton14, ToolButton15}, m_report->MayCenter());
    enable({ToolButton17, ToolButton18}, m_report->MaySpaceEqually());
}

void TRepForm::ReportEditor1Added(TComponent *Sender)
{
    Q_UNUSED(Sender);
    RepChanged = true;
    m_report->DisableAdd();
    // The band has just made the new label its selection. It starts as wide as its caption, so
    // that nothing of it is clipped; its properties dialog, which opens next, may lengthen the
    // caption, and the label is widened again after it (surfaceCheckpoint).
    const QList<TRepLabel *> added = m_report->SelectedLabels();
    if (added.size() == 1) {
        m_addedLabel = added.first();
        m_addedMinimumWidth = m_addedLabel->Width();
        LabelFit::fitWidthToCaption(*m_addedLabel, m_addedMinimumWidth);
    }
}

void TRepForm::FocusCurrentBand()
{
    const QList<TRepEdit *> bands = m_report->Bands();
    if (bands.isEmpty())
        return;
    // The band's enter rule passes the focus on to the report's key band when one is set.
    bands.first()->setFocus(Qt::OtherFocusReason);
    bands.first()->RepOnEnter(bands.first());
}

void TRepForm::StartCaptionEdit(TRepEdit &band, TRepLabel &label)
{
    Edit1->setParent(&band);
    // The editor covers the label as the screen shows it, at the surface's zoom.
    QFont font = label.Font().toQFont();
    const double zoom = label.zoom();
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * zoom)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    Edit1->setFont(font);
    Edit1->setGeometry(label.geometry());
    Edit1->setText(label.LCaption());
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TRepForm::closeCaptionEditor(bool commit)
{
    if (m_closingEditor)
        return;
    m_closingEditor = true;
    auto *band = dynamic_cast<TRepEdit *>(Edit1->parentWidget());
    if (band && commit) {
        // The label is looked up again: the Delete key may have freed it meanwhile.
        TRepLabel *label = band->FindFirstSelected();
        if (label && label->isKind(tyCaption))
            label->SetLCaption(Edit1->text());
    }
    if (band)
        band->setFocus(Qt::OtherFocusReason);
    Edit1->hide();
    Edit1->setParent(ScrollBox1);
    if (band)
        band->update();
    m_closingEditor = false;
    if (commit)
        recordChange(tr("Edit Caption"));
}

void TRepForm::EndCaptionEdit()
{
    if (dynamic_cast<TRepEdit *>(Edit1->parentWidget()))
        closeCaptionEditor(true);
    else
        Edit1->hide();
}

void TRepForm::Edit1KeyDown(quint16 &Key)
{
    if (Key == 13 && Edit1->isVisible()) {
        closeCaptionEditor(true);
    } else if (Key == 27) {
        // Leaving the editor commits what was typed; Esc differs from Enter only in that the
        // key goes no further.
        closeCaptionEditor(true);
        Key = 0;
    }
}

void TRepForm::Edit1Exit()
{
    closeCaptionEditor(true);
}

bool TRepForm::moveByPlainArrow(const QKeyEvent &event)
{
    if (event.modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    int dx = 0;
    int dy = 0;
    switch (event.key()) {
    case Qt::Key_Left:
        dx = -m_report->FStepX;
        break;
    case Qt::Key_Right:
        dx = m_report->FStepX;
        break;
    case Qt::Key_Up:
        dy = -m_report->FStepY;
        break;
    case Qt::Key_Down:
        dy = m_report->FStepY;
        break;
    default:
        return false;
    }
    TRepEdit *band = focusedBand();
    if (!band || m_report->Locked || band->FSelected.Count() == 0)
        return false;
    band->MoveAllSelComps(nullptr, dx, dy);
    band->update();
    return true;
}

QString TRepForm::NewBandName() const
{
    for (int n = 0;; ++n) {
        const QString name = QStringLiteral("Panel%1").arg(n);
        if (!m_report->FindComponent(name))
            return name;
    }
}

void TRepForm::SpeedButton4Click()
{
    EndCaptionEdit();
    TReportEditor *report = m_report.get();
    auto *band = new TRepEdit(report);
    const QString name = NewBandName();
    band->SetName(name);
    band->SetTag(name.mid(5).toInt());
    band->SetParent(report);
    band->SetCaption(name);
    band->show();
    bindBand(*band);
    band->FOnResized = [report](TComponent *) { report->EditResized(); };
    band->FGridBitmap = &report->FGridBitmap;
    report->update();
}

void TRepForm::SpeedButton5Click()
{
    EndCaptionEdit();
    const QList<TComponent *> components = m_report->components();
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        auto *band = dynamic_cast<TRepEdit *>(components.at(i));
        if (!band || !band->hasFocus())
            continue;
        if (Prompts::instance().MessageDlg(tr("Delete Selected Band : ") + band->Caption(),
                                           mtConfirmation, mbOKCancel)
            == mrOk)
            delete band;
        break;
    }
    m_report->update();
}

void TRepForm::SpeedButton6Click()
{
    EndCaptionEdit();
    TRepEdit *moved = focusedBand();
    if (!moved)
        return;
    int nearest = INT_MAX;
    for (TRepEdit *band : m_report->Bands()) {
        if (band != moved && band->Top() < moved->Top())
            nearest = qMin(nearest, moved->Top() - band->Top());
    }
    // The top band has nothing above it to pass.
    if (nearest == INT_MAX)
        return;
    moved->SetTop(moved->Top() - nearest - 10);
}

void TRepForm::SpeedButton7Click()
{
    EndCaptionEdit();
    TRepEdit *moved = focusedBand();
    if (!moved)
        return;
    int lowest = 0;
    for (TRepEdit *band : m_report->Bands()) {
        if (band != moved && band->Top() > moved->Top())
            lowest = qMax(lowest, band->Top() + band->Height() - moved->Top());
    }
    moved->SetTop(moved->Top() + lowest + 10);
}
