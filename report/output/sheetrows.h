// SheetRows: a run's pages shaped like the data, a page at a time, as the workbook and the CSV
// file lay them out (the rules are in excelexport.h): columns from the value labels of the
// detail and child bands, one row per line a printed band shows, typed cells.
//
// Everything it needs of the report (columns, band types, the labels' kinds, formats and looks)
// is read when it is made, on the thread that holds the report; from then on it may be used on
// another thread, one at a time, while the report stays unchanged.
#pragma once

#include "excelexport.h"
#include "formatsettings.h"
#include "panelp.h"
#include "tagindex.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRegularExpression>

class TPStore;
class TStore;

class SheetRows {
public:
    using Row = QList<ExcelExport::Cell>;

    // What a cell needs of the label it came from.
    struct LabelFacts {
        bool printsValues = false; // a field, calculation or system label
        bool dateLabel = false; // may print a date
        bool nonNumericSystem = false; // a system label other than the page number
        QString numberFormat; // Excel's, for a number it prints; empty: General
        QString datePattern; // the report's pattern its dates are read with
        FormatSettings dateReading; // the settings with that pattern as the short date format
        QString dateFormat; // Excel's, for a date without a time
        QString dateTimeFormat; // Excel's, for a date with a time
        bool bold = false;
        bool italic = false;
        QColor fontColor;
        bool filled = false; // an opaque label
        QColor fill;
    };

    explicit SheetRows(const TReportEditor &report);

    const QList<int> &columnWidths() const { return m_widths; }
    int columnCount() const { return int(m_widths.size()); }
    // nullptr for an item without a label.
    const LabelFacts *facts(const TRepLabel *label) const;

    // The next page written: appends the rows it adds to `rows` (the page header's lines only on
    // the first page) and keeps its page footer's rows for footer().
    void addPage(const TStore &items, const TPStore &bands, QList<Row> *rows);
    // The rows of the first page up to its page header's last line (0 without a page header).
    int headerRows() const { return m_headerRows; }
    // The page footer's rows of the last page added.
    const QList<Row> &footer() const { return m_footer; }

private:
    struct Line;
    void findColumns();
    int columnOf(int left) const;
    QList<QList<Line>> bandLines(const TStore &items, const TPStore &bands,
                                 QList<PBandType> *types) const;
    void addLines(const QList<Line> &lines, QList<Row> *rows) const;
    ExcelExport::Cell cellFor(const QString &text, const TRepLabel *label) const;

    TagIndex m_index;
    FormatSettings m_settings;
    QRegularExpression m_grouped; // a number with thousands separators
    QHash<const TRepLabel *, LabelFacts> m_facts;
    QHash<int, PBandType> m_bandTypes; // by Tag
    QList<int> m_lefts; // of the columns, ascending
    QList<int> m_widths;
    int m_pagesAdded = 0;
    int m_headerRows = 0;
    QList<Row> m_footer;
};
