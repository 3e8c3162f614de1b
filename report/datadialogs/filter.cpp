/*
 * Describes TFilter to the component system: its SaveAs text property with default "Filter.flt",
 * its DataSource reference and a factory. ExecuteFilter passes both values to Execute.
 */
#include "filter.h"

#include "classinfo.h"
#include "dataset.h"
#include "filterform.h"

using namespace Qt::StringLiterals;

TFilter::TFilter(TComponent *owner) : TComponent(owner) { }

void TFilter::ExecuteFilter()
{
    Execute(m_dataSource, m_saveAs);
}

const ClassInfo &TFilter::staticClassInfo()
{
    using F = TFilter;
    static const ClassInfo info{
        QStringLiteral("TFilter"),
        &componentClassInfo(),
        {
            makeProperty(u"SaveAs"_s, PropertyType::String, &F::SaveAs, &F::SetSaveAs,
                         QVariant(QStringLiteral("Filter.flt"))),
            makeReference<TFilter>(
                QStringLiteral("DataSource"), [](const TFilter &f) { return f.DataSource(); },
                [](TFilter &f, TComponent *c) { f.SetDataSource(dynamic_cast<TDataSet *>(c)); }),
        },
        [](TComponent *owner) -> TComponent * { return new TFilter(owner); },
    };
    return info;
}
