/*
 * Turns the run's callbacks into one line on stderr that is redrawn in place after a carriage
 * return. setStatusText parses the walk's percentages, pageStored keeps the page count those texts
 * show, and writing covers the output stage; all three draw through showBar. A message, or the end
 * of the run through endProgress, first moves stderr to a fresh line, so main calls endProgress
 * before printing its summary.
 */
#include "clihost.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

namespace {

constexpr int BarWidth = 40;

QString count(int number)
{
    // A fixed US English locale gives digit grouping such as 1,212, whatever the system locale.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(number);
}

} // namespace

void CliHost::setStatusText(const QString &text)
{
    // The walk reports "45.3%"; "Pages : N" after it is covered by pageStored().
    if (!m_showProgress || !text.endsWith(u'%'))
        return;
    bool ok = false;
    const double percent = QStringView(text).chopped(1).toDouble(&ok);
    if (!ok)
        return;
    // For "45.3%" the percentage is 45.3, the fraction 0.2265 and the bar 9 of its 40 cells.
    showBar(percent / 200.0,
            QCoreApplication::translate("quill", "pages %1, building %2 %")
                .arg(count(m_pages))
                .arg(int(percent)));
}

void CliHost::pageStored(int pageIndex)
{
    m_pages = pageIndex + 1;
}

void CliHost::writing(const QString &what, int done, int total)
{
    if (!m_showProgress)
        return;
    // With no total the writing counts as finished. 3 of 4 pages gives 0.75, so the bar stands at
    // 0.875 (35 cells) and the text says 75 %.
    const double written = total > 0 ? double(done) / total : 1.0;
    // The first .arg fills both %1 with the page count and %2 with the format name; the second
    // .arg then fills %3.
    showBar(0.5 + written / 2.0,
            QCoreApplication::translate("quill", "pages %1/%1, writing %2 %3 %")
                .arg(count(m_pages), what)
                .arg(int(written * 100)));
}

void CliHost::showBar(double fraction, const QString &text)
{
    const int filled = qBound(0, int(fraction * BarWidth), BarWidth);
    const QString bar = QStringLiteral("\r[%1%2] %3")
                            .arg(QString(filled, u'#'), QString(BarWidth - filled, u' '), text);
    // Identical redraws are skipped, so repeated status updates cost no stderr writes.
    if (bar == m_lastBar)
        return;
    // A shorter text than the last one would leave the end of the last one standing.
    const qsizetype pad = std::max<qsizetype>(0, m_lastBar.size() - bar.size());
    m_lastBar = bar;
    m_barShown = true;
    QTextStream(stderr) << bar << QString(pad, u' ') << Qt::flush;
}

void CliHost::showMessage(const QString &text)
{
    endProgress(); // the message goes on a line of its own
    QTextStream(stderr) << "quill: " << text << "\n";
}

void CliHost::endProgress()
{
    if (m_barShown)
        QTextStream(stderr) << "\n";
    m_barShown = false;
    m_lastBar.clear();
}

QString wroteLine(int pages, const QStringList &files, bool toStdout)
{
    QString target = QCoreApplication::translate("quill", "standard output");
    // Standard output wins over any file names; with no files and no standard output the target
    // reads "no file".
    if (!toStdout && files.size() == 1)
        target = files.first();
    else if (!toStdout && files.size() > 1)
        target = QStringLiteral("%1 ... %2").arg(files.first(), files.last());
    else if (!toStdout)
        target = QCoreApplication::translate("quill", "no file");
    if (pages == 1)
        return QCoreApplication::translate("quill", "wrote 1 page to %1").arg(target);
    return QCoreApplication::translate("quill", "wrote %1 pages to %2").arg(pages).arg(target);
}
