// A throw-away MariaDB server for the dataset tests.
//
// start() creates a data directory in a temporary directory, runs the server on 127.0.0.1 with
// a free port and a unix socket inside that directory, and creates the database user userName()
// with password() over the socket; stop() (or the destructor) shuts it down and removes
// everything. The server runs as root only when told so, which the tests do when they run as
// root (as in CI). A server that cannot be started, or whose programs are not installed, is an
// error for the caller to report: start() returns false and errorString() holds the command
// output and the server log.
//
// Logins are checked for real (no --skip-grant-tables), so the tests also show that an alias
// reaches the password through the environment variable or the option file it names.
#pragma once

#include "freeport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <memory>

class MariaDbServer {
public:
    ~MariaDbServer() { stop(); }

    static QString userName() { return QStringLiteral("quill"); }
    static QString password() { return QStringLiteral("s3cret-for-tests"); }

    bool start()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                + QStringLiteral("/quill-maria-XXXXXX"));
        if (!m_dir->isValid())
            return fail(QStringLiteral("cannot create a temporary directory"));
        const QString installer = program(QStringLiteral("mariadb-install-db"));
        const QString server = program(QStringLiteral("mariadbd"));
        if (installer.isEmpty() || server.isEmpty())
            return fail(QStringLiteral("mariadb-install-db or mariadbd is not installed "
                                       "(Debian package mariadb-server)"));
        m_port = freeLoopbackPort();
        if (m_port <= 0)
            return fail(QStringLiteral("no free TCP port on 127.0.0.1"));
        QStringList asRoot;
        if (::geteuid() == 0)
            asRoot << QStringLiteral("--user=root");

        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(installer,
                      QStringList{QStringLiteral("--no-defaults"),
                                  QStringLiteral("--datadir=") + dataDir(),
                                  QStringLiteral("--auth-root-authentication-method=normal"),
                                  QStringLiteral("--skip-test-db")}
                          + asRoot);
        if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit
            || install.exitCode() != 0)
            return fail(QStringLiteral("mariadb-install-db failed: %1\n%2")
                            .arg(install.errorString(), QString::fromLocal8Bit(install.readAll())));

        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(logFile());
        m_server.start(
            server,
            QStringList{
                QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dataDir(),
                QStringLiteral("--socket=") + socketPath(), QStringLiteral("--port=%1").arg(m_port),
                QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
                QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                QStringLiteral("--pid-file=") + m_dir->filePath(QStringLiteral("server.pid"))}
                + asRoot);
        if (!m_server.waitForStarted(30000))
            return fail(QStringLiteral("mariadbd did not start: ") + m_server.errorString());
        m_running = true;
        if (!waitUntilAnswering())
            return false;
        const QString user = QStringLiteral("'%1'@'%2' IDENTIFIED BY '%3'");
        return execute(
            {QStringLiteral("CREATE USER ")
                 + user.arg(userName(), QStringLiteral("localhost"), password()),
             QStringLiteral("CREATE USER ") + user.arg(userName(), QStringLiteral("%"), password()),
             QStringLiteral("GRANT ALL ON *.* TO '%1'@'localhost'").arg(userName()),
             QStringLiteral("GRANT ALL ON *.* TO '%1'@'%'").arg(userName())},
            QString(), QStringLiteral("root"), QString());
    }

    void stop()
    {
        if (m_running) {
            m_server.terminate();
            if (!m_server.waitForFinished(60000)) {
                m_server.kill();
                m_server.waitForFinished(10000);
            }
            m_running = false;
        }
        m_dir.reset();
    }

    // Runs the statements in order over the socket, as userName() unless told otherwise, in
    // `database` (none: empty); false with errorString() set at the first that fails.
    bool execute(const QStringList &statements, const QString &database = QString(),
                 const QString &user = userName(), const QString &userPassword = password())
    {
        const QString name = QStringLiteral("mariadb-server-setup");
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(QStringLiteral("localhost"));
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socketPath());
            db.setDatabaseName(database);
            db.setUserName(user);
            db.setPassword(userPassword);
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

    // The location an alias gives for the database over TCP, its password read from
    // `passwordVariable`.
    QString aliasLocation(const QString &passwordVariable, const QString &database) const
    {
        return QStringLiteral("mysql:host=127.0.0.1;port=%1;dbname=%2;user=%3;passwordEnv=%4")
            .arg(m_port)
            .arg(database, userName(), passwordVariable);
    }

    int port() const { return m_port; }
    QString socketPath() const
    {
        return m_dir ? m_dir->filePath(QStringLiteral("sock")) : QString();
    }
    QString errorString() const { return m_error; }

private:
    QString dataDir() const { return m_dir->filePath(QStringLiteral("data")); }
    QString logFile() const { return m_dir->filePath(QStringLiteral("server.log")); }

    static QString program(const QString &name)
    {
        return QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    }

    // The socket appears once the server takes connections.
    bool waitUntilAnswering()
    {
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(socketPath())) {
            if (m_server.state() != QProcess::Running)
                return fail(QStringLiteral("mariadbd ended while starting"));
            if (deadline.hasExpired())
                return fail(QStringLiteral("mariadbd did not open its socket within a minute"));
            QThread::msleep(50);
        }
        return true;
    }

    bool fail(const QString &message)
    {
        m_error = message;
        QFile log(m_dir ? logFile() : QString());
        if (log.open(QIODevice::ReadOnly))
            m_error += QStringLiteral("\n--- server log ---\n") + QString::fromUtf8(log.readAll());
        return false;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server;
    QString m_error;
    int m_port = 0;
    bool m_running = false;
};
