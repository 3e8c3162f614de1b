/*
 * Hands the class info of every dataset, data-source and field class to the class registry in one
 * pass, so that code which looks classes up in that registry can create any of them.
 */
#include "dataaccessregistration.h"

#include "classinfo.h"
#include "datasource.h"
#include "query.h"
#include "table.h"
#include "typedfields.h"

void registerDataAccessClasses()
{
    // The list holds pointers to static class infos, so nothing here is owned or freed; a class
    // left out of this list is never registered by this function.
    for (const ClassInfo *info : {
             &TTable::staticClassInfo(),
             &TQuery::staticClassInfo(),
             &TDataSource::staticClassInfo(),
             &TStringField::staticClassInfo(),
             &TSmallintField::staticClassInfo(),
             &TIntegerField::staticClassInfo(),
             &TFloatField::staticClassInfo(),
             &TCurrencyField::staticClassInfo(),
             &TBCDField::staticClassInfo(),
             &TNumericField::staticClassInfo(),
             &TBooleanField::staticClassInfo(),
             &TDateField::staticClassInfo(),
             &TTimeField::staticClassInfo(),
             &TDateTimeField::staticClassInfo(),
             &TAutoIncField::staticClassInfo(),
             &TMemoField::staticClassInfo(),
             &TGraphicField::staticClassInfo(),
             &TBlobField::staticClassInfo(),
         })
        ClassRegistry::registerClass(*info);
}
