/*
 * Keeps a process-wide list of every live data source, so that a dataset that is going away can
 * clear each source still pointing at it. The constructor adds the source to the list and the
 * destructor removes it, then asks TTable to detach it from tables that use it as master.
 * staticClassInfo describes the DataSet reference and the Enabled property, with a creation
 * function for new sources.
 */
#include "datasource.h"

#include "classinfo.h"
#include "dataset.h"
#include "table.h"

using namespace Qt::StringLiterals;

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
    // Several sources may share one dataset, so the scan goes through the whole list instead of
    // stopping at the first match.
    for (TDataSource *source : std::as_const(liveSources())) {
        if (source->m_dataSet == dataSet)
            source->m_dataSet = nullptr;
    }
}

const ClassInfo &TDataSource::staticClassInfo()
{
    using S = TDataSource;
    static const ClassInfo info{
        QStringLiteral("TDataSource"),
        &componentClassInfo(),
        {
            makeReference<TDataSource>(
                QStringLiteral("DataSet"), [](const TDataSource &s) { return s.DataSet(); },
                [](TDataSource &s, TComponent *c) { s.SetDataSet(dynamic_cast<TDataSet *>(c)); }),
            makeProperty(u"Enabled"_s, PropertyType::Boolean, &S::Enabled, &S::SetEnabled, true),
        },
        [](TComponent *owner) -> TComponent * { return new TDataSource(owner); },
    };
    return info;
}
