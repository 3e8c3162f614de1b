// A dataset double for the model tests: streamable like a table (a database name and a master
// source), with switches that make it fail where a real one can fail.
#pragma once

#include "classinfo.h"
#include "dataset.h"
#include "datasource.h"

#include <QPointer>

#include <stdexcept>

class TFakeTable : public TDataSet {
public:
    using TDataSet::TDataSet;

    QString DatabaseName;
    TDataSource *Master = nullptr;
    bool closed = false;
    // Makes streaming this dataset throw, to fail a save half-way.
    bool failWhenWritten = false;

    void Close() override { closed = true; }
    TDataSource *MasterSource() const override { return Master; }
    void SetMasterSource(TDataSource *source) override { Master = source; }
    bool canHaveMaster() const override { return true; }

    static const ClassInfo &staticClassInfo()
    {
        static const ClassInfo info{
            QStringLiteral("TFakeTable"),
            &TDataSet::staticClassInfo(),
            {
                makeProperty<TFakeTable, QString>(
                    QStringLiteral("DatabaseName"), PropertyType::String,
                    [](const TFakeTable &t) {
                        if (t.failWhenWritten)
                            throw std::runtime_error("disk full");
                        return t.DatabaseName;
                    },
                    [](TFakeTable &t, const QString &v) { t.DatabaseName = v; }),
                makeReference<TFakeTable>(
                    QStringLiteral("MasterSource"),
                    [](const TFakeTable &t) -> TComponent * { return t.Master; },
                    [](TFakeTable &t, TComponent *c) {
                        t.Master = dynamic_cast<TDataSource *>(c);
                    }),
            },
            [](TComponent *owner) -> TComponent * { return new TFakeTable(owner); },
        };
        return info;
    }
    const ClassInfo &classInfo() const override { return staticClassInfo(); }
};

// A query double: never has a master.
class TFakeQuery : public TDataSet {
public:
    using TDataSet::TDataSet;
    static const ClassInfo &staticClassInfo()
    {
        static const ClassInfo info{
            QStringLiteral("TFakeQuery"),
            &TDataSet::staticClassInfo(),
            {},
            [](TComponent *owner) -> TComponent * { return new TFakeQuery(owner); },
        };
        return info;
    }
    const ClassInfo &classInfo() const override { return staticClassInfo(); }
};
