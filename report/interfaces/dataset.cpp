/*
 * Gives TDataSet a class description with TComponent as its parent and no factory. Each data set
 * is detached from TDataSource when it is destroyed.
 */
#include "dataset.h"
#include "classinfo.h"
#include "datasource.h"
TDataSet::TDataSet(TComponent *owner) : TComponent(owner) {}
// The body runs before the TComponent base is destroyed, so the data set is detached while it is
// still whole.
TDataSet::~TDataSet() { TDataSource::detachDataSet(this); }
const ClassInfo &TDataSet::staticClassInfo()
{
    static const ClassInfo info{QStringLiteral("TDataSet"), &componentClassInfo(), {}, {}};
    return info;
}
