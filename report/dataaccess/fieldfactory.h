// Makes the field object that holds a given data type (TStringField for ftString, ...).
#pragma once

#include "fieldtypes.h"

class TComponent;
class TField;

namespace FieldFactory {
// Throws EDatabaseError for a type no field class can hold (ftUnknown, ftCursor).
TField *create(TFieldType type, TComponent *owner);
} // namespace FieldFactory
