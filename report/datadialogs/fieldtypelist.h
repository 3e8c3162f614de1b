// The field-type drop-down of the field dialogs: the 23 field types by ordinal, the second one
// spelt "tString" as users of the Windows version know it.
#pragma once

#include <QStringList>

namespace FieldTypeList {
const QStringList &entries();
} // namespace FieldTypeList
