// TestReportBuilder: the one way the tests make a report in code. It is the library's
// ReportBuilder (bands named "Panel<n>" with Tag n, stacked in the order they are added;
// labels with report-wide unique Tags counting from 1; each dataset with a data source named
// as the tables dialog names it) with terser calls: datasets over one database are known by
// their key and the first one added becomes the master; labels are placed by top and left,
// 100 x 17 pixels unless told otherwise, left-aligned, in a new label's face and size.
//
// A fixture that needs a particular Tag, Name or bounds sets it on the object returned.
#pragma once

#include "editor.h"
#include "query.h"
#include "reportbuilder.h"
#include "table.h"

#include <QString>

class TestReportBuilder {
public:
    // `databasePath`: the SQLite file or alias that every dataset reads; empty for reports
    // that are only laid out or painted.
    explicit TestReportBuilder(QString databasePath = {})
        : m_builder(std::move(databasePath), QLatin1String(TRepLabel::DefaultFontName),
                    TFont().Size())
    {
    }

    TReportEditor &report() { return m_builder.report(); }

    // A dataset of class T (a TTable, a TQuery or a test's subclass of them) under `key`.
    template <class T> T *addDataSet(const QString &key)
    {
        T *dataSet = m_builder.dataSet<T>(key);
        if (report().FMasterTable.isEmpty())
            report().FMasterTable = key;
        return dataSet;
    }

    // A table ordered by `order` (field names joined by ";"). With `masterKey`, the table
    // follows that dataset on `masterFields`.
    TTable *addTable(const QString &key, const QString &tableName, const QString &order = {},
                     const QString &masterKey = {}, const QString &masterFields = {})
    {
        auto *table = addDataSet<TTable>(key);
        table->SetTableName(tableName);
        if (!order.isEmpty())
            table->SetIndexFieldNames(order);
        if (!masterKey.isEmpty()) {
            const TDataSet *master = report().FTables.Objects(report().FTables.IndexOf(masterKey));
            table->SetMasterSource(m_builder.sourceOf(master));
            table->SetMasterFields(masterFields);
        }
        return table;
    }

    TQuery *addQuery(const QString &key, const QString &sql)
    {
        auto *query = addDataSet<TQuery>(key);
        query->SetSQL({sql});
        return query;
    }

    void setMaster(const QString &key) { report().FMasterTable = key; }

    // A band of `type`, `height` pixels high, below the bands added before it.
    TRepEdit *addBand(PBandType type, int height, TRepEdit *master = nullptr)
    {
        return m_builder.band(type, height, master);
    }

    TRepLabel *addLabel(TRepEdit *band, TTypes kind, int top = 0, int left = 0, int width = 100,
                        int height = 17)
    {
        return m_builder.label(band, kind, {left, top, width, height});
    }
    TRepLabel *caption(TRepEdit *band, const QString &text, int top = 0, int left = 0)
    {
        return m_builder.caption(band, text, box(top, left));
    }
    // A field label of the dataset under `tableKey`; a key the report does not know is kept
    // as it is, for the tests of labels whose dataset is missing.
    TRepLabel *field(TRepEdit *band, const QString &tableKey, const QString &fieldName, int top = 0,
                     int left = 0)
    {
        const int index = report().FTables.IndexOf(tableKey);
        if (index >= 0)
            return m_builder.field(band, report().FTables.Objects(index), fieldName,
                                   box(top, left));
        TRepLabel *label = m_builder.label(band, tyDBField, box(top, left));
        label->Table = tableKey;
        label->FieldName = fieldName;
        return label;
    }
    TRepLabel *calculation(TRepEdit *band, const QString &formula, int top = 0, int left = 0)
    {
        return m_builder.calculation(band, formula, box(top, left), taLeftJustify);
    }
    TRepLabel *system(TRepEdit *band, const QString &what, const QString &format = {}, int top = 0,
                      int left = 0)
    {
        return m_builder.system(band, what, box(top, left), taLeftJustify, format);
    }

private:
    static LabelBox box(int top, int left) { return {left, top, 100, 17}; }

    ReportBuilder m_builder;
};
