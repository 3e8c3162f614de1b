/*
 * Runs `quill serve`. First, parse turns the arguments into ServeOptions. Then serveCommand checks
 * the reports folder, the aliases file and the token file, all before anything listens. It sets up
 * stop signals through a socket pair, opens a QTcpServer owned by the QuillServer and hands it
 * over with bind. The event loop runs until a signal's byte wakes the notifier, which asks the
 * server to shut down; the server's drained signal then ends the loop with status 0.
 */
#include "servecommand.h"

#include "helptexts.h"
#include "quillserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Exit statuses: 0 for help or a finished run, 1 when signals or listening cannot be set up, and 2
// for arguments that cannot be used.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUnusable = 2;

// Defaults before parsing are the loopback address on port 8470. parse also sets the worker count
// before it reads any option, so --workers overrides it.
struct ServeOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8470;
    QuillServer::Settings settings;
    QString tokenFile;
    bool help = false;
};

// Prints the problem and the usage on stderr; callers return its value, 2, as the exit status.
int unusable(const QString &problem)
{
    QTextStream(stderr) << "quill: " << problem << "\n"
                        << QCoreApplication::translate("quill", HelpTexts::ServeUsage);
    return ExitUnusable;
}

// "HOST:PORT", "[V6]:PORT" or ":PORT" (every address).
bool parseListen(const QString &text, QHostAddress *address, quint16 *port)
{
    // The last colon splits host from port, so colons inside a bracketed IPv6 address stay in the
    // host: "[::1]:8470" gives host "[::1]" and port 8470. Text with no colon is refused.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return false;
    QString host = text.left(colon);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    // An empty, non-numeric or too large port, such as "host:70000", is refused. Port 0 passes
    // through, and listening on it lets the system choose a port.
    if (!ok || number > 65535)
        return false;
    *port = quint16(number);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty()) {
        *address = QHostAddress::Any;
        return true;
    }
    if (host == u"localhost") {
        *address = QHostAddress::LocalHost;
        return true;
    }
    return address->setAddress(host);
}

// Options are read in pairs: every one except --help takes the next argument as its value. The
// first problem ends parsing with nullopt and its message in *problem.
std::optional<ServeOptions> parse(const QStringList &arguments, QString *problem)
{
    ServeOptions options;
    options.settings.workers = qMax(1, QThread::idealThreadCount());
    const auto fail = [problem](const QString &text) {
        *problem = text;
        return std::nullopt;
    };
    const auto number = [](const QString &text, int lowest, int *value) {
        bool ok = false;
        const int parsed = text.toInt(&ok);
        if (!ok || parsed < lowest)
            return false;
        *value = parsed;
        return true;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Help ends parsing at once, so arguments after it are not checked, even bad ones, and
        // --reports is not required.
        if (argument == u"--help" || argument == u"-h") {
            options.help = true;
            return options;
        }
        if (!argument.startsWith(u"--"))
            return fail(
                QCoreApplication::translate("quill", "unexpected argument %1").arg(argument));
        if (i + 1 >= arguments.size())
            return fail(QCoreApplication::translate("quill", "%1 needs a value").arg(argument));
        const QString value = arguments.at(++i);
        if (argument == u"--listen") {
            if (!parseListen(value, &options.address, &options.port))
                return fail(QCoreApplication::translate("quill",
                                                        "--listen takes HOST:PORT, such as "
                                                        "127.0.0.1:8470"));
        } else if (argument == u"--reports") {
            options.settings.reportsDirectory = value;
        } else if (argument == u"--aliases") {
            options.settings.aliasFile = value;
        } else if (argument == u"--workers") {
            if (!number(value, 1, &options.settings.workers))
                return fail(
                    QCoreApplication::translate("quill", "--workers takes a number from 1"));
        } else if (argument == u"--queue") {
            // A queue of 0 is accepted, unlike the worker count and the timeout, which start at 1.
            if (!number(value, 0, &options.settings.queueLength))
                return fail(QCoreApplication::translate("quill", "--queue takes a number from 0"));
        } else if (argument == u"--timeout") {
            if (!number(value, 1, &options.settings.timeoutSeconds))
                return fail(QCoreApplication::translate("quill", "--timeout takes seconds from 1"));
        } else if (argument == u"--token-file") {
            options.tokenFile = value;
        } else {
            return fail(QCoreApplication::translate("quill", "unknown option %1").arg(argument));
        }
    }
    // Only --reports has no default; serveCommand checks later whether it names a folder.
    if (options.settings.reportsDirectory.isEmpty())
        return fail(QCoreApplication::translate("quill", "--reports DIR is needed"));
    return options;
}

// SIGTERM and SIGINT reach the event loop through a socket pair: the handler only writes a
// byte, which is safe in a signal handler.
int signalPipe[2] = {-1, -1};

// Runs as the signal handler and only writes one byte to the write end; the notifier on the read
// end does the rest in the event loop, outside the handler.
void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

bool catchStopSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A client that goes away must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

} // namespace

int serveCommand(const QStringList &arguments)
{
    QString problem;
    std::optional<ServeOptions> options = parse(arguments, &problem);
    if (!options)
        return unusable(problem);
    if (options->help) {
        QTextStream(stdout) << QCoreApplication::translate("quill", HelpTexts::ServeHelp);
        return ExitOk;
    }
    QuillServer::Settings &settings = options->settings;
    if (!QFileInfo(settings.reportsDirectory).isDir())
        return unusable(QCoreApplication::translate("quill", "--reports %1: no such folder")
                            .arg(settings.reportsDirectory));
    if (!settings.aliasFile.isEmpty()) {
        if (!QFileInfo(settings.aliasFile).isReadable())
            return unusable(QCoreApplication::translate("quill", "--aliases %1: no such file")
                                .arg(settings.aliasFile));
        // Stored as an absolute path, so it no longer depends on the current directory.
        settings.aliasFile = QFileInfo(settings.aliasFile).absoluteFilePath();
    }
    if (!options->tokenFile.isEmpty()) {
        QFile file(options->tokenFile);
        if (!file.open(QIODevice::ReadOnly))
            return unusable(QCoreApplication::translate("quill", "--token-file %1: %2")
                                .arg(options->tokenFile, file.errorString()));
        // Trimmed so that a final line break in the file is not part of the token; a file holding
        // only white space is refused below.
        settings.token = file.readAll().trimmed();
        if (settings.token.isEmpty())
            return unusable(QCoreApplication::translate("quill", "--token-file %1 is empty")
                                .arg(options->tokenFile));
    }
    settings.program = QCoreApplication::applicationFilePath();

    // Stop signals are caught before the port opens. A byte written before the notifier exists
    // waits in the socket pair and is seen once the event loop runs.
    if (!catchStopSignals()) {
        QTextStream(stderr) << "quill: " << qt_error_string() << "\n";
        return ExitFailed;
    }
    QuillServer server(settings);
    // Parented to the server, the listener is deleted with it; a failed listen returns before
    // bind.
    auto *listener = new QTcpServer(&server);
    if (!listener->listen(options->address, options->port)) {
        QTextStream(stderr) << "quill: "
                            << QCoreApplication::translate("quill", "cannot listen on %1:%2: %3")
                                   .arg(options->address.toString())
                                   .arg(options->port)
                                   .arg(listener->errorString())
                            << "\n";
        return ExitFailed;
    }
    server.bind(listener);
    // The port chosen for :0 is told, so that a caller can connect.
    QTextStream(stderr) << "quill: "
                        << QCoreApplication::translate("quill", "serving %1 on %2:%3")
                               .arg(settings.reportsDirectory, options->address.toString())
                               .arg(listener->serverPort())
                        << "\n"
                        << Qt::flush;

    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &server, [&] {
        char byte = 0;
        // Reading the byte empties the socket, so the notifier does not fire again for the same
        // signal; a second signal calls shutDown again.
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        server.shutDown();
    });
    // The event loop ends only when the server reports that it has drained, and exec returns the
    // status 0.
    QObject::connect(&server, &QuillServer::drained, qApp, [] { QCoreApplication::exit(ExitOk); });
    return QCoreApplication::exec();
}
