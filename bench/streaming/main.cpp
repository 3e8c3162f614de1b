// bench_streaming: peak resident memory of walking 10,000 and 1,000,000 ORDERS rows.
//
// Usage: bench_streaming [--data DIR] [--generator gen_data.py] [--rows N ...]
//
// The data comes from the shared benchmark generator (ORDERS with N rows, deterministic);
// files are made in DIR (default: the system's temporary folder) when missing. Each walk runs
// in a child process of its own, so that each peak is the peak of that walk alone: the child
// opens the table through the dataset layer (ordered by the CustNo;OrderNo index), reads every
// field of every row as the report run does, and prints its peak resident set size (VmHWM).
// The target is that the 1,000,000-row walk peaks below twice the 10,000-row walk.
#include "dataaccessregistration.h"
#include "field.h"
#include "peakmemory.h"
#include "session.h"
#include "table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace {

int walk(const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    Session.defineAlias(QStringLiteral("BENCH"), QStringLiteral("sqlite:") + file);
    TTable orders;
    orders.SetDatabaseName(QStringLiteral("BENCH"));
    orders.SetTableName(QStringLiteral("ORDERS"));
    orders.SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders.Open();
    qint64 rows = 0;
    double paid = 0;
    qsizetype textLength = 0;
    for (orders.First(); !orders.Eof(); orders.Next()) {
        for (int i = 0; i < orders.FieldCount(); ++i)
            textLength += orders.Fields(i)->AsString().size();
        paid += orders.FieldByName(QStringLiteral("AmountPaid"))->AsFloat();
        ++rows;
    }
    orders.Close();
    std::printf("%lld %ld %.1f %.2f %lld\n", static_cast<long long>(rows), peakResidentKilobytes(),
                clock.nsecsElapsed() / 1e6, paid, static_cast<long long>(textLength));
    return 0;
}

bool ensureData(const QString &generator, const QString &file, int rows)
{
    if (QFileInfo::exists(file))
        return true;
    std::printf("generating %s (%d orders)...\n", qPrintable(file), rows);
    std::fflush(stdout);
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("python3"),
                 {generator, file, QStringLiteral("--orders"), QString::number(rows)});
    return python.waitForFinished(-1) && python.exitStatus() == QProcess::NormalExit
        && python.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerDataAccessClasses();
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("--walk"))
        return walk(args.at(1));

    QString dataDir = QDir::tempPath();
    QString generator = QStringLiteral(QUILL_SHARED_BENCH_DIR "/gen_data.py");
    QList<int> sizes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--data") && i + 1 < args.size())
            dataDir = args.at(++i);
        else if (arg == QLatin1String("--generator") && i + 1 < args.size())
            generator = args.at(++i);
        else if (arg == QLatin1String("--rows") && i + 1 < args.size())
            sizes.append(args.at(++i).toInt());
        else {
            std::fprintf(
                stderr,
                "usage: bench_streaming [--data DIR] [--generator gen_data.py] [--rows N ...]\n");
            return 2;
        }
    }
    if (sizes.isEmpty())
        sizes = {10000, 1000000};

    QList<long> peaks;
    std::printf("%12s %14s %10s\n", "rows walked", "peak RSS (kB)", "time (ms)");
    for (int size : std::as_const(sizes)) {
        const QString file
            = QDir(dataDir).filePath(QStringLiteral("quill-bench-orders-%1.sqlite").arg(size));
        if (!ensureData(generator, file, size)) {
            std::fprintf(stderr, "could not generate %s\n", qPrintable(file));
            return 1;
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--walk"), file});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the walk of %s failed\n", qPrintable(file));
            return 1;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const long peak = figures.value(1).toLong();
        peaks.append(peak);
        std::printf("%12s %14ld %10s\n", figures.value(0).constData(), peak,
                    figures.value(2).constData());
    }
    if (peaks.size() >= 2 && peaks.first() > 0) {
        const double ratio = double(peaks.last()) / double(peaks.first());
        std::printf("peak ratio %d / %d rows: %.3f (target: below 2) -> %s\n", sizes.last(),
                    sizes.first(), ratio, ratio < 2.0 ? "met" : "NOT met");
    }
    return 0;
}
