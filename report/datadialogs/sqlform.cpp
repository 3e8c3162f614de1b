#include "sqlform.h"

#include "modalexec.h"
#include "query.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSQLForm::TSQLForm(TQuery *query, QWidget *parent) : QDialog(parent), m_query(query)
{
    setWindowTitle(QStringLiteral("SQLForm"));
    Memo1 = new QPlainTextEdit(this);
    DoneButton = new QPushButton(tr("Done"), this);
    CancelButton = new QPushButton(tr("Cancel"), this);
    DoneButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(480, 320);
    if (m_query)
        Memo1->setPlainText(m_query->SQL().join(u'\n'));
}

void TSQLForm::DoneClick()
{
    if (!m_query) {
        accept();
        return;
    }
    m_query->SetSQL(Memo1->toPlainText().split(u'\n'));
    struct CloseAfter {
        TQuery *query;
        ~CloseAfter() { query->Close(); }
    } closeAfter{m_query};
    m_query->Open();
    if (m_query->Active())
        accept();
}

void TSQLForm::CancelClick()
{
    m_canceled = true;
    reject();
}

void ShowSQLForm(TQuery *&query, bool &canceled)
{
    TSQLForm form(query);
    ModalExec::run(form);
    canceled = form.canceled();
}
