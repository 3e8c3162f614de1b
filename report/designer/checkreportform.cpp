/*
 * Runs the report check and shows its findings in a dialog. showFindings collects each finding's
 * text, builds the dialog and runs it through ModalExec. The constructor picks the summary, the
 * list and the buttons by whether the dialog comes before a preview. Only the before-preview form
 * has an accept button, so only that form can turn the result into a refusal.
 */
#include "checkreportform.h"

#include "editor.h"
#include "modalexec.h"
#include "namedcontrol.h"
#include "reportcheck.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

bool CheckReportForm::showFindings(QWidget *parent, const TReportEditor &report, bool beforePreview)
{
    QStringList findings;
    for (const ReportFinding &finding : ReportCheck(report).run())
        findings.append(finding.text());
    // Before a preview, a check that found nothing opens no dialog and lets the preview go ahead.
    if (beforePreview && findings.isEmpty())
        return true;
    CheckReportForm form(parent, findings, beforePreview);
    const int result = ModalExec::run(form);
    // Before a preview, only "Preview anyway" (AcceptRole, so Accepted) lets the preview go on,
    // and Cancel or Esc gives false.
    return !beforePreview || result == QDialog::Accepted;
}

CheckReportForm::CheckReportForm(QWidget *parent, const QStringList &findings, bool beforePreview)
    : QDialog(parent)
{
    setWindowTitle(tr("Check Report"));
    auto *layout = new QVBoxLayout(this);
    QString summary;
    if (findings.isEmpty())
        summary = tr("The check found nothing that prints other than it seems.");
    else if (beforePreview)
        summary = tr("The report will print something other than it seems:");
    else
        summary = findings.size() == 1
            ? tr("The check found one thing to change:")
            : tr("The check found %1 things to change:").arg(findings.size());
    layout->addWidget(named(new QLabel(summary, this), "Label1"));
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setWordWrap(true);
    ListBox1->setAlternatingRowColors(true);
    ListBox1->addItems(findings);
    // With no findings only the summary line is shown, not an empty list box.
    ListBox1->setVisible(!findings.isEmpty());
    layout->addWidget(ListBox1);

    auto *buttons = new QDialogButtonBox(this);
    if (beforePreview) {
        PreviewButton
            = named(buttons->addButton(tr("Preview anyway"), QDialogButtonBox::AcceptRole),
                    "PreviewButton");
        CloseButton = named(buttons->addButton(QDialogButtonBox::Cancel), "CloseButton");
    } else {
        CloseButton = named(buttons->addButton(QDialogButtonBox::Close), "CloseButton");
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Without findings the dialog holds one line and the button, so it is 120 rather than 360
    // high.
    resize(720, findings.isEmpty() ? 120 : 360);
}
