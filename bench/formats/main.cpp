// bench_formats: nanoseconds per call of the number and date text routines.
//
// The engine formats every field and calculation label of every record, so these routines
// sit on the hot path of a run. The program formats a deterministic spread of values with
// the patterns the benchmark workloads print (amounts as "#,##0.00", dates as "dd/mm/yyyy")
// and also times the general format and the text-to-number conversion that number labels go
// through. The results are summed into a checksum so that no call can be optimised away.
//
// Usage: bench_formats [calls]    (default 1000000 per routine)
#include "datetimeformat.h"
#include "floatformat.h"
#include "formatsettings.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Amounts from 0.00 to about 99,999.99 with awkward fractions, a tenth of them negative.
double amount(int i)
{
    const double magnitude = double((i * 7919LL) % 10'000'000) / 100.0 + 0.005 * (i % 3);
    return i % 10 == 0 ? -magnitude : magnitude;
}

// Days spread over 1990..2044, with a time of day.
TDateTime dateTime(int i)
{
    return 32'874.0 + double((i * 104'729LL) % 20'000) + double(i % 86'400) / 86'400.0;
}

void report(const char *name, int calls, const std::function<qsizetype(int)> &call)
{
    qsizetype checksum = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        checksum += call(i);
    const qint64 nanoseconds = timer.nsecsElapsed();
    std::printf("%-34s %9d calls %8.1f ms %8.1f ns/call   (checksum %lld)\n", name, calls,
                double(nanoseconds) / 1e6, double(nanoseconds) / calls, qlonglong(checksum));
}

} // namespace

int main(int argc, char **argv)
{
    const int calls = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    if (calls <= 0) {
        std::fprintf(stderr, "usage: %s [calls]\n", argv[0]);
        return 2;
    }
    // The engine calls the overloads that read the process-wide settings.
    QStringList numberTexts;
    numberTexts.reserve(calls);
    for (int i = 0; i < calls; ++i)
        numberTexts.append(FloatToStr(amount(i)));

    report("FormatFloat \"#,##0.00\"", calls,
           [](int i) { return FormatFloat(u"#,##0.00", amount(i)).size(); });
    report("FormatDateTime \"dd/mm/yyyy\"", calls,
           [](int i) { return FormatDateTime(u"dd/mm/yyyy", dateTime(i)).size(); });
    report("FloatToStr", calls, [](int i) { return FloatToStr(amount(i)).size(); });
    report("StrToFloat", calls,
           [&numberTexts](int i) { return qsizetype(StrToFloat(numberTexts.at(i)) != 0); });
    report("DateTimeToStr", calls, [](int i) { return DateTimeToStr(dateTime(i)).size(); });
    return 0;
}
