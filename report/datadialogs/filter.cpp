#include "filter.h"

#include "classinfo.h"
#include "dataset.h"
#include "filterform.h"

TFilter::TFilter(TComponent *owner) : TComponent(owner) { }

void TFilter::ExecuteFilter()
{
    Execute(m_dataSource, m_saveAs);
}

const ClassInfo &TFilter::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TFilter"),
        &componentClassInfo(),
        {
            makeProperty<TFilter, QString>(
                QStringLiteral("SaveAs"), PropertyType::String,
                [](const TFilter &f) { return f.SaveAs(); },
                [](TFilter &f, const QString &v) { f.SetSaveAs(v); },
                QVariant(QStringLiteral("Filter.flt"))),
            makeReference<TFilter>(
                QStringLiteral("DataSource"), [](const TFilter &f) { return f.DataSource(); },
                [](TFilter &f, TComponent *c) { f.SetDataSource(dynamic_cast<TDataSet *>(c)); }),
        },
        [](TComponent *owner) -> TComponent * { return new TFilter(owner); },
    };
    return info;
}
