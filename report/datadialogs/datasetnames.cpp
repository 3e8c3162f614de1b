/*
 * Derives component names for datasets: numbered tries base1, base2 and so on against the owner's
 * components, and componentName either numbers the base for an empty name or rewrites a typed
 * name's leading ASCII digit, blanks and dots.
 */
#include "datasetnames.h"

#include "component.h"

namespace DataSetNames {

QString numbered(const QString &base, const TComponent *owner, const TComponent *self)
{
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number);
        const TComponent *holder = owner ? owner->FindComponent(name) : nullptr;
        if (!holder || holder == self)
            return name;
    }
}

QString componentName(const QString &typed, const QString &emptyBase, const TComponent *owner,
                      const TComponent *self)
{
    QString name = typed;
    if (name.isEmpty())
        return numbered(emptyBase, owner, self);
    // Only ASCII digits are replaced, since isDigit also accepts digits of other scripts.
    if (name.at(0).isDigit() && name.at(0).unicode() < 128)
        name[0] = u'T';
    name.replace(u' ', u'_');
    name.replace(u'.', u'_');
    return name;
}

} // namespace DataSetNames
