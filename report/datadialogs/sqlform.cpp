/*
 * Edits a query's SQL in a plain text box. On Done it sets the SQL and opens the query to try it,
 * then closes the query again whether or not Open succeeded. run reports whether Cancel was used.
 */
#include "sqlform.h"

#include "donecancelbuttons.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "query.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TSQLForm::TSQLForm(TQuery *query, QWidget *parent) : QDialog(parent), m_query(query)
{
    setWindowTitle(QStringLiteral("SQLForm"));
    NamedCommands::add(this, "DoneClick", &TSQLForm::DoneClick);
    NamedCommands::add(this, "CancelClick", &TSQLForm::CancelClick);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    // Enter starts a new line of SQL.
    const DoneCancelButtons buttons(this, &TSQLForm::DoneClick, &TSQLForm::CancelClick,
                                    DoneCancelButtons::Enter::StaysWithTheDialog);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons.row());
    resize(480, 320);
    if (m_query)
        Memo1->setPlainText(m_query->SQL().join(u'\n'));
}

bool TSQLForm::run()
{
    // Reset on each run, so only a Cancel during this showing gives true.
    m_canceled = false;
    ModalExec::run(*this);
    return m_canceled;
}

void TSQLForm::DoneClick()
{
    if (!m_query) {
        accept();
        return;
    }
    // The SQL is set before Open, so a failing Open still leaves the new text on the query. The
    // CloseAfter guard closes the query when Open throws too.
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

bool ShowSQLForm(TQuery *query)
{
    TSQLForm form(query);
    return form.run();
}
