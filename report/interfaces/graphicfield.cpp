#include "graphicfield.h"

#include "classinfo.h"

// Class description of TGraphicField: its name, TBlobField as its parent, and a factory that makes
// one for an owner.
const ClassInfo &TGraphicField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TGraphicField"),
        &TBlobField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TGraphicField(owner); },
    };
    return info;
}
