/*
 * Registers with ClassRegistry the class descriptions of the table, the query, the data source and
 * every field type, including the bare TNumericField base.
 */
#include "dataaccessregistration.h"

#include "autoincfield.h"
#include "bcdfield.h"
#include "blobfield.h"
#include "booleanfield.h"
#include "classinfo.h"
#include "currencyfield.h"
#include "datasource.h"
#include "datefield.h"
#include "datetimefield.h"
#include "floatfield.h"
#include "graphicfield.h"
#include "integerfield.h"
#include "memofield.h"
#include "numericfield.h"
#include "query.h"
#include "smallintfield.h"
#include "stringfield.h"
#include "table.h"
#include "timefield.h"

void registerDataAccessClasses()
{
    // Each staticClassInfo call builds its description on first use, so this loop also creates
    // them all. TDataSet, whose description has no factory, is not listed. Classes are registered
    // in the order of this list.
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
