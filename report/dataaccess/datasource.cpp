#include "datasource.h"

#include "classinfo.h"
#include "dataset.h"
#include "table.h"

namespace {
QList<TDataSource *> &liveSources()
{
    static QList<TDataSource *> sources;
    return sources;
}
} // namespace

TDataSource::TDataSource(TComponent *owner) : TComponent(owner)
{
    liveSources().append(this);
}

TDataSource::~TDataSource()
{
    liveSources().removeOne(this);
    TTable::detachMasterSource(this);
}

void TDataSource::detachDataSet(TDataSet *dataSet)
{
    for (TDataSource *source : std::as_const(liveSources())) {
        if (source->m_dataSet == dataSet)
            source->m_dataSet = nullptr;
    }
}

const ClassInfo &TDataSource::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TDataSource"),
        &componentClassInfo(),
        {
            makeReference<TDataSource>(
                QStringLiteral("DataSet"), [](const TDataSource &s) { return s.DataSet(); },
                [](TDataSource &s, TComponent *c) { s.SetDataSet(dynamic_cast<TDataSet *>(c)); }),
            makeProperty<TDataSource, bool>(
                QStringLiteral("Enabled"), PropertyType::Boolean,
                [](const TDataSource &s) { return s.Enabled(); },
                [](TDataSource &s, bool v) { s.SetEnabled(v); }, QVariant(true)),
        },
        [](TComponent *owner) -> TComponent * { return new TDataSource(owner); },
    };
    return info;
}
