// Shared by the preview tests: a small SQLite database of items and reports over it, built in
// code, whose pages are known (30 detail rows of 18 pixels fill a page of a report 400 high).
#pragma once

#include "runfixture.h"

#include "modalexec.h"
#include "namedactions.h"
#include "printform.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

inline QStringList itemRows(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values << QStringLiteral("%1, 'Item %1', %2, '%3'")
                      .arg(i)
                      .arg(i * 1.5)
                      .arg(i % 3 == 0 ? QStringLiteral("Paris") : QStringLiteral("Rome"));
    return values;
}

inline void createItems(SqliteFixture &db, int count)
{
    db.createTable(QStringLiteral("items"),
                   QStringLiteral("Id INTEGER PRIMARY KEY, Name TEXT, Price REAL, CITY TEXT"),
                   itemRows(count));
}

// Header, detail (name and price) and footer with the page number, on a page 701 x 978; with
// `pageHeight` the page is shorter so that fewer rows make several pages.
inline void buildItemReport(TestReportBuilder &b, int pageHeight = 978)
{
    b.report().SetBounds(0, 0, 701, pageHeight);
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"), QStringLiteral("Id"));
    TRepEdit *header = b.addBand(Header, 40);
    b.caption(header, QStringLiteral("Item list"), 10, 20);
    TRepEdit *detail = b.addBand(DetailBand, 18);
    b.field(detail, QStringLiteral("Items"), QStringLiteral("Name"), 0, 20);
    b.field(detail, QStringLiteral("Items"), QStringLiteral("Price"), 0, 300);
    TRepEdit *footer = b.addBand(Footer, 30);
    b.system(footer, QStringLiteral("Page No"), {}, 5, 20);
}

// The items database of 400 rows and a report builder over it, made afresh for each test; the
// run-time format settings are put back when it goes.
class ItemReportFixture {
public:
    ItemReportFixture() { createItems(m_db, 400); }

    TestReportBuilder &builder() { return m_builder; }
    TReportEditor &report() { return m_builder.report(); }

    // A window over the item report whose build has run, over the first `rows` items.
    std::unique_ptr<TPrintForm> builtForm(int rows)
    {
        buildItemReport(m_builder);
        TDataSet *items = report().FTables.Objects(0);
        items->SetFilter(QStringLiteral("[Id]<=%1").arg(rows));
        items->SetFiltered(true);
        auto form = std::make_unique<TPrintForm>(report(), QStringLiteral("Items"), nullptr, false);
        form->startBuild();
        return form;
    }

    // A window over the whole item report (8 pages) whose build was cancelled once
    // `pagesBeforeCancel` pages were stored.
    std::unique_ptr<TPrintForm> cancelledForm(int pagesBeforeCancel)
    {
        buildItemReport(m_builder);
        auto form = std::make_unique<TPrintForm>(report(), QStringLiteral("Items"), nullptr, false);
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, form.get(), [&form, pagesBeforeCancel] {
            if (form->isBuilding() && form->PageCount() == pagesBeforeCancel)
                trigger(*form, "ToolButton7Click");
        });
        probe.start();
        form->startBuild();
        return form;
    }

private:
    FormatSettingsGuard m_formats;
    SqliteFixture m_db;
    TestReportBuilder m_builder{m_db.path()}; // freed first: the report's datasets use the file
};

// The text of a PDF file with word positions (pdftotext -bbox); empty when it cannot be read.
inline QString pdfBoxes(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The plain text of a PDF file, pages separated by form feeds.
inline QString pdfText(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString &fileName)
{
    return int(pdfBoxes(fileName).count(QStringLiteral("<page ")));
}
