// A throw-away PostgreSQL server for the dataset tests.
//
// start() creates a cluster in a temporary directory, runs it on 127.0.0.1 with a free port
// and a unix socket inside that directory, and stop() (or the destructor) shuts it down and
// removes everything. The server refuses to run as root, so when the tests run as root (as
// in CI) initdb and pg_ctl run as the "postgres" user through runuser, in a directory handed
// over to that user. A server that cannot be started is an error for the caller to report:
// start() returns false and errorString() holds the command output and the server log.
//
// The cluster uses password authentication (scram-sha-256) for its superuser, so the tests
// also show that an alias reaches the password through the environment variable it names.
#pragma once

#include "freeport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>

class PostgresServer {
public:
    ~PostgresServer() { stop(); }

    static QString binDir() { return QStringLiteral("/usr/lib/postgresql/15/bin"); }
    static QString userName() { return QStringLiteral("quill"); }
    static QString password() { return QStringLiteral("s3cret-for-tests"); }

    bool start()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                + QStringLiteral("/quill-pg-XXXXXX"));
        if (!m_dir->isValid())
            return fail(QStringLiteral("cannot create a temporary directory"));
        m_runAsPostgres = ::geteuid() == 0;
        if (m_runAsPostgres
            && !run(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_dir->path()}))
            return false;
        m_port = freeLoopbackPort();
        if (m_port <= 0)
            return fail(QStringLiteral("no free TCP port on 127.0.0.1"));

        const QString passwordFile = m_dir->filePath(QStringLiteral("pwfile"));
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the password file"));
        file.write(password().toUtf8() + '\n');
        file.close();
        if (m_runAsPostgres)
            run(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), passwordFile});

        if (!runServerTool(QStringLiteral("initdb"),
                           {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), userName(),
                            QStringLiteral("--auth=scram-sha-256"),
                            QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-E"),
                            QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                            QStringLiteral("--no-sync")}))
            return false;
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 "
                                               "-c fsync=off")
                                    .arg(m_port)
                                    .arg(m_dir->path());
        if (!runServerTool(QStringLiteral("pg_ctl"),
                           {QStringLiteral("-D"), dataDir(), QStringLiteral("-o"), options,
                            QStringLiteral("-l"), logFile(), QStringLiteral("-w"),
                            QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")}))
            return false;
        m_running = true;
        return true;
    }

    void stop()
    {
        if (m_running) {
            runServerTool(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                           QStringLiteral("immediate"), QStringLiteral("-w"),
                           QStringLiteral("stop")});
            m_running = false;
        }
        m_dir.reset();
    }

    // The table ROWS (Id, Line) with `rowCount` rows of 100 characters: long enough that a test
    // can stop the server while a run is still walking it.
    bool createRowsTable(int rowCount)
    {
        return execute({QStringLiteral("CREATE TABLE ROWS (Id INTEGER PRIMARY KEY, "
                                       "Line VARCHAR(100))"),
                        QStringLiteral("INSERT INTO ROWS SELECT g, repeat('x', 100) FROM "
                                       "generate_series(1, %1) g")
                            .arg(rowCount)});
    }

    // Runs the statements in order on the database over the socket; false with errorString()
    // set at the first that fails.
    bool execute(const QStringList &statements,
                 const QString &database = QStringLiteral("postgres"))
    {
        const QString name = QStringLiteral("postgres-server-setup");
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(socketDir());
            db.setPort(m_port);
            db.setDatabaseName(database);
            db.setUserName(userName());
            db.setPassword(password());
            if (!db.open()) {
                m_error = db.lastError().text();
                ok = false;
            }
            for (const QString &statement : statements) {
                QSqlQuery query(db);
                if (!ok || query.exec(statement))
                    continue;
                m_error = statement + QStringLiteral(": ") + query.lastError().text();
                ok = false;
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }
    // The location an alias gives for the database, its password read from `passwordVariable`.
    QString aliasLocation(const QString &passwordVariable,
                          const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("postgres:host=127.0.0.1;port=%1;dbname=%2;user=%3;passwordEnv=%4")
            .arg(m_port)
            .arg(database, userName(), passwordVariable);
    }

    int port() const { return m_port; }
    QString socketDir() const { return m_dir ? m_dir->path() : QString(); }
    QString errorString() const { return m_error; }

private:
    QString dataDir() const { return m_dir->filePath(QStringLiteral("data")); }
    QString logFile() const { return m_dir->filePath(QStringLiteral("server.log")); }

    bool fail(const QString &message)
    {
        m_error = message;
        QFile log(m_dir ? logFile() : QString());
        if (log.open(QIODevice::ReadOnly))
            m_error += QStringLiteral("\n--- server log ---\n") + QString::fromUtf8(log.readAll());
        return false;
    }

    bool runServerTool(const QString &tool, const QStringList &arguments)
    {
        const QString program = binDir() + u'/' + tool;
        if (!m_runAsPostgres)
            return run(program, arguments);
        return run(QStringLiteral("runuser"),
                   QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                               QStringLiteral("--"), program}
                       + arguments);
    }

    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir->path());
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            return fail(QStringLiteral("%1 %2 failed: %3\n%4")
                            .arg(program, arguments.join(u' '), process.errorString(),
                                 QString::fromLocal8Bit(process.readAll())));
        }
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_error;
    int m_port = 0;
    bool m_runAsPostgres = false;
    bool m_running = false;
};
