#include "clihost.h"

#include <QTextStream>

namespace {
constexpr int BarWidth = 40;
}

void CliHost::setStatusText(const QString &text)
{
    if (!m_showProgress || !text.endsWith(u'%'))
        return;
    bool ok = false;
    const double percent = QStringView(text).chopped(1).toDouble(&ok);
    if (!ok)
        return;
    const int filled = qBound(0, int(percent / 100.0 * BarWidth), BarWidth);
    const QString bar = QStringLiteral("\r[%1%2] %3")
                            .arg(QString(filled, u'#'), QString(BarWidth - filled, u' '), text);
    if (bar == m_lastBar)
        return;
    m_lastBar = bar;
    m_barShown = true;
    QTextStream(stderr) << bar << Qt::flush;
}

void CliHost::showMessage(const QString &text)
{
    buildFinished(); // end the progress line first
    m_messages.append(text);
    QTextStream(stderr) << "quill: " << text << "\n";
}

void CliHost::buildFinished()
{
    if (m_barShown)
        QTextStream(stderr) << "\n";
    m_barShown = false;
    m_lastBar.clear();
}
