// TSQLForm, "SQLForm": a plain window for editing one query's SQL and trying it out
// (ShowSQLForm, for applications; no dialog of the designer opens it).
#pragma once

#include <QDialog>

class QPlainTextEdit;
class TQuery;

class TSQLForm : public QDialog {
    Q_OBJECT

public:
    // `query` may be null: the window then only edits text and "Done" closes it. The query
    // must outlive the window.
    explicit TSQLForm(TQuery *query, QWidget *parent = nullptr);

    // Shows the window modally; true when it was left with "Cancel" (closing it by its close
    // box or Esc leaves the query unchanged and gives false).
    bool run();

private:
    // Sets the query's SQL and opens it; the window closes when the query opened. A query that
    // fails to open throws EDatabaseError; the window stays open with the new SQL set.
    void DoneClick();
    // Closes; the query keeps its SQL.
    void CancelClick();

    QPlainTextEdit *Memo1 = nullptr;

    TQuery *m_query;
    bool m_canceled = false;
};

// Shows the window for `query`; true when it was left with "Cancel".
bool ShowSQLForm(TQuery *query);
