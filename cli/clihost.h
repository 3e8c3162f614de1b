// The command-line tool as the host of a report run: messages go to stderr; with --progress
// one line on stderr follows the whole job, the pages being
// built and then being written ("pages 1,212/1,212, writing PDF 37 %").
#pragma once

#include "runhost.h"

#include <QString>
#include <QStringList>

class CliHost : public RunHost {
public:
    explicit CliHost(bool showProgress) : m_showProgress(showProgress) { }

    void setStatusText(const QString &text) override;
    bool showsProgress() const override { return m_showProgress; }
    void pageStored(int pageIndex) override;
    void showMessage(const QString &text) override;

    // The output is being written: `done` of `total` pages in the format named `what`.
    void writing(const QString &what, int done, int total);
    // Ends the progress line, if one is shown.
    void endProgress();

private:
    // fraction: of the whole job, building being the first half and writing the second.
    void showBar(double fraction, const QString &text);

    bool m_showProgress;
    bool m_barShown = false;
    int m_pages = 0;
    QString m_lastBar;
};

// The line after a run: "wrote 11 pages to orders.pdf", "wrote 11 pages to out-01.png ...
// out-11.png", "wrote 1 page to standard output".
QString wroteLine(int pages, const QStringList &files, bool toStdout);
