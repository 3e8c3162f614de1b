// TSQLForm, "SQLForm": a plain window for editing one query's SQL and trying it out
// (ShowSQLForm, for applications; no dialog of the designer opens it).
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TQuery;

class TSQLForm : public QDialog {
    Q_OBJECT

public:
    // `query` may be null: the window then only edits text and "Done" closes it.
    explicit TSQLForm(TQuery *query, QWidget *parent = nullptr);

    bool canceled() const { return m_canceled; }

    // --- handlers ---
    // Sets the query's SQL and opens it; the window closes when the query opened. A query that
    // fails to open throws EDatabaseError; the window stays open with the new SQL set.
    void DoneClick();
    // Sets the flag and closes; the query keeps its SQL.
    void CancelClick();

    // --- controls ---
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *DoneButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    TQuery *m_query;
    bool m_canceled = false;
};

// Shows the window for `query`; `canceled` tells whether it was left with "Cancel" (closing
// the window by its close box leaves the query unchanged and the flag cleared).
void ShowSQLForm(TQuery *&query, bool &canceled);
