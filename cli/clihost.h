// The command-line tool as the host of a report run: messages go to stderr and are kept for
// the JSON output; the progress text drives an optional progress bar on stderr.
#pragma once

#include "runhost.h"

#include <QStringList>

class CliHost : public RunHost {
public:
    explicit CliHost(bool showProgress) : m_showProgress(showProgress) { }

    void setStatusText(const QString &text) override;
    void showMessage(const QString &text) override;
    void buildFinished() override;

    const QStringList &messages() const { return m_messages; }

private:
    bool m_showProgress;
    bool m_barShown = false;
    QString m_lastBar;
    QStringList m_messages;
};
