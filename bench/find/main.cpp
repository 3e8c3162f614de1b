// bench_find: milliseconds to search every page of a large run for a text (the preview's find
// bar), over the page store as a run leaves it: packed pages of listing texts.
//
// The store is built in memory with a deterministic listing: per page a header, 50 detail rows
// of an order number, a customer, a city and an amount, and a footer with the page number. Each
// search is run a few times and the best time is printed with the number of matches: a text
// found once, one found on every page, one found nowhere, and the same case-sensitively.
//
// Usage: bench_find [pages] [runs]    (default 20000 pages, 3 runs)
#include "pagesearch.h"
#include "pagestore.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QStringList Customers
    = {QStringLiteral("Müller GmbH"),      QStringLiteral("Ristorante Roma"),
       QStringLiteral("Acme Ltd"),         QStringLiteral("Dupont et Fils"),
       QStringLiteral("Nordic Timber AB"), QStringLiteral("Łódź Trading")};
const QStringList Cities
    = {QStringLiteral("Rome"), QStringLiteral("Paris"), QStringLiteral("Berlin"),
       QStringLiteral("Oslo"), QStringLiteral("Madrid")};

PageStore buildStore(int pages)
{
    PageStore store;
    int order = 0;
    for (int page = 0; page < pages; ++page) {
        TStore items;
        items.addText(u"Orders by customer", 1, 10, 20, 300, 20);
        for (int row = 0; row < 50; ++row, ++order) {
            const int top = 40 + row * 18;
            items.addText(QStringLiteral("SO-%1").arg(100000 + order, 6, 10, QLatin1Char('0')), 2,
                          top, 20, 80, 16);
            items.addText(Customers.at(order % Customers.size()), 3, top, 110, 200, 16);
            items.addText(Cities.at((order / 7) % Cities.size()), 4, top, 320, 100, 16);
            items.addText(QString::number((order * 7919 % 1000000) / 100.0, 'f', 2), 5, top, 430,
                          80, 16);
        }
        items.addText(QStringLiteral("Page %1").arg(page + 1), 6, 960, 600, 80, 16);
        items.squeeze();
        items.pack();
        store.StorePage(std::move(items), TPStore());
    }
    return store;
}

void measure(const PageStore &store, const QString &text, Qt::CaseSensitivity sensitivity, int runs)
{
    PageSearch search;
    qint64 best = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        search.search(store, text, sensitivity);
        const qint64 elapsed = timer.nsecsElapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    std::printf("%-28s %-16s %9d matches %9.1f ms\n",
                qPrintable(QStringLiteral("\"%1\"").arg(text)),
                sensitivity == Qt::CaseSensitive ? "match case" : "any case", search.count(),
                double(best) / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QElapsedTimer timer;
    timer.start();
    const PageStore store = buildStore(pages);
    qsizetype bytes = 0;
    for (int page = 0; page < store.pageCount(); ++page)
        bytes += store.items(page).encodedSize();
    std::printf("store: %d pages, %d items a page, %.1f MB encoded, built in %.0f ms\n", pages,
                store.items(0).count(), double(bytes) / 1e6, double(timer.elapsed()));

    measure(store, QStringLiteral("SO-1023456"), Qt::CaseInsensitive, runs); // once
    measure(store, QStringLiteral("page 1"), Qt::CaseInsensitive, runs); // the footers
    measure(store, QStringLiteral("orders by"), Qt::CaseInsensitive, runs); // every page
    measure(store, QStringLiteral("müller"), Qt::CaseInsensitive, runs); // many
    measure(store, QStringLiteral("łódź"), Qt::CaseInsensitive, runs); // beyond Latin-1
    measure(store, QStringLiteral("Lisbon"), Qt::CaseInsensitive, runs); // nowhere
    measure(store, QStringLiteral("Lisbon"), Qt::CaseSensitive, runs);
    measure(store, QStringLiteral("Rome"), Qt::CaseSensitive, runs);
    return 0;
}
