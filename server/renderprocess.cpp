#include "renderprocess.h"

#include <QDir>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

RenderProcess::RenderProcess(const QString &program, const QStringList &arguments, QObject *parent)
    : QObject(parent)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    // The date is given on the command line; a missing one must not wait for a line.
    m_process.setStandardInputFile(QProcess::nullDevice());
    // A session of its own: kill() reaches the child's whole process group. A server that is
    // killed itself takes its renders with it.
    m_process.setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &RenderProcess::outputReady);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errors += m_process.readAllStandardError(); });
    // Queued: a child that fails to start must not end the render inside start().
    connect(
        &m_process, &QProcess::finished, this,
        [this](int exitCode, QProcess::ExitStatus status) {
            m_errors += m_process.readAllStandardError();
            end(status == QProcess::NormalExit && exitCode == 0, exitCode);
        },
        Qt::QueuedConnection);
    connect(
        &m_process, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                m_errors += m_process.errorString().toUtf8();
                end(false, -1);
            }
        },
        Qt::QueuedConnection);
}

RenderProcess::~RenderProcess()
{
    if (isRunning()) {
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
}

void RenderProcess::start()
{
    m_temporaryFolder
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quill-serve-XXXXXX"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (m_temporaryFolder->isValid()) {
        environment.insert(QStringLiteral("TMPDIR"), m_temporaryFolder->path());
        // The child makes its runtime folder in there as well.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    m_process.setProcessEnvironment(environment);
    m_elapsed.start();
    m_process.start();
}

std::optional<double> RenderProcess::seconds() const
{
    if (!m_elapsed.isValid())
        return std::nullopt;
    return m_elapsed.elapsed() / 1000.0;
}

void RenderProcess::kill()
{
    const qint64 pid = m_process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    m_process.kill();
}

void RenderProcess::end(bool completed, int exitCode)
{
    if (m_ended)
        return;
    m_ended = true;
    m_temporaryFolder.reset(); // removes whatever the child left
    emit finished(completed, exitCode);
}
