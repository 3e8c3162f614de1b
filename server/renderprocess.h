// RenderProcess: one render in a child process, `quill render REPORT --format F -o -`, the
// same render job as the command line's. The child gets a session and a temporary folder of
// its own: ending it ends everything it started, and removing the folder removes every file
// it left, however it ended.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class RenderProcess : public QObject {
    Q_OBJECT

public:
    RenderProcess(const QString &program, const QStringList &arguments, QObject *parent = nullptr);
    ~RenderProcess() override;

    void start();
    // Ends the child and whatever it started at once; finished() follows.
    void kill();

    // Output the child wrote since the last call.
    QByteArray readOutput() { return m_process.readAllStandardOutput(); }
    // Everything the child wrote on its standard error.
    QByteArray errors() const { return m_errors; }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Seconds since start(); nullopt before.
    std::optional<double> seconds() const;

signals:
    void outputReady();
    // `completed`: the child exited with status 0. Emitted once, the files already removed.
    void finished(bool completed, int exitCode);

private:
    void end(bool completed, int exitCode);

    QProcess m_process;
    std::unique_ptr<QTemporaryDir> m_temporaryFolder;
    QByteArray m_errors;
    QElapsedTimer m_elapsed;
    bool m_ended = false;
};
