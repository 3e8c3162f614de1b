/*
 * Builds the field-type drop-down list once, on the first call, from the type names with the
 * ftString entry renamed.
 */
#include "fieldtypelist.h"

#include "fieldtypes.h"

namespace FieldTypeList {

const QStringList &entries()
{
    static const QStringList list = [] {
        QStringList names = FieldTypes::typeNames();
        names[ftString] = QStringLiteral("tString");
        return names;
    }();
    return list;
}

} // namespace FieldTypeList
