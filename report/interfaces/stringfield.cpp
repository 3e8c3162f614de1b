#include "stringfield.h"

#include "classinfo.h"

// Class description of TStringField: its name, TField as its parent, and a factory that makes one
// for an owner.
const ClassInfo &TStringField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TStringField"),
        &TField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TStringField(owner); },
    };
    return info;
}
