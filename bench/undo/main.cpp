// bench_undo: what one undo step of the designer costs on a large report. Every step takes the
// report's state (the bytes its file would hold) once after the change and compares it with the
// state before; undo and redo read a state back into a new report. Printed: the size of one
// state, the best time to take it, and the best time to read it back.
//
// Usage: bench_undo [bands] [labels per band] [runs]    (default 20 bands, 200 labels, 5 runs)
#include "registration.h"
#include "reportbuilder.h"
#include "reportfile.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportClasses();
    const int bands = argc > 1 ? std::atoi(argv[1]) : 20;
    const int perBand = argc > 2 ? std::atoi(argv[2]) : 200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    ReportBuilder builder(QString(), QStringLiteral("Arial"), 10);
    for (int b = 0; b < bands; ++b) {
        TRepEdit *band = builder.band(b == 0 ? Header : DetailBand, 120);
        for (int i = 0; i < perBand; ++i)
            builder.caption(band, QStringLiteral("Label %1.%2").arg(b).arg(i),
                            {(i % 10) * 65, (i / 10) * 5 % 100, 60, 16});
    }
    const PrinterSettingsRecord printer;
    TReportEditor &report = builder.report();

    double takeBest = std::numeric_limits<double>::max();
    double readBest = std::numeric_limits<double>::max();
    QByteArray state;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        state = ReportFile::toBytes(report, printer);
        takeBest = std::min(takeBest, timer.nsecsElapsed() / 1e6);

        timer.restart();
        PrinterSettingsRecord restoredPrinter;
        ReportFileResult restored = ReportFile::fromBytesForDesigner(state, &restoredPrinter);
        readBest = std::min(readBest, timer.nsecsElapsed() / 1e6);
        if (restored.failed() || restored.report->AllLabels().size() != bands * perBand) {
            std::fprintf(stderr, "the state did not read back: %s (%lld labels)\n",
                         qPrintable(restored.detail),
                         restored.report
                             ? static_cast<long long>(restored.report->AllLabels().size())
                             : -1LL);
            return 1;
        }
    }
    std::printf("labels %d, state %lld bytes, take %.1f ms, read back %.1f ms\n", bands * perBand,
                static_cast<long long>(state.size()), takeBest, readBest);
    return 0;
}
