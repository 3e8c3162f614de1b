/*
 * Implements the lookups behind the property tables: an identifier map searched linearly and
 * case-insensitively, the stored and default tests a property makes for the writer, property
 * search along the base chain, and a process-wide registry keyed by lower-cased class name. The
 * registry and every `base` pointer keep addresses of ClassInfo objects, so each registered table
 * must live as long as lookups happen; componentClassInfo keeps its table in a function-local
 * static for that. Lookups start at a class and climb to its bases.
 */
#include "classinfo.h"

using namespace Qt::StringLiterals;

// Names are converted from Latin-1 and kept in the given order; duplicate names and duplicate
// values are both allowed.
IdentifierMap::IdentifierMap(std::initializer_list<std::pair<const char *, qint64>> entries)
{
    for (const auto &[name, value] : entries)
        m_entries.append({QString::fromLatin1(name), value});
}

// Linear scan where the first case-insensitive match wins, so when a name appears twice the
// earlier entry's value is the answer.
std::optional<qint64> IdentifierMap::value(const QString &identifier) const
{
    for (const auto &[name, value] : m_entries) {
        if (name.compare(identifier, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Exact value match; when several names share a value, the earliest entry's name is returned.
std::optional<QString> IdentifierMap::identifier(qint64 value) const
{
    for (const auto &[name, entryValue] : m_entries) {
        if (entryValue == value)
            return name;
    }
    return std::nullopt;
}

bool PropertyInfo::isStored(const TComponent &component) const
{
    // An empty `stored` function means the property is always stored.
    return !stored || stored(component);
}

bool PropertyInfo::isDefault(const QVariant &value) const
{
    switch (type) {
    case PropertyType::String:
        // A string with a declared default other than '' (a label's caption) is written
        // whenever it differs, empty included, so that an empty text survives a reload.
        return value.toString() == (defaultValue ? defaultValue->toString() : QString());
    case PropertyType::StringList:
        return value.toStringList().isEmpty();
    case PropertyType::Binary:
        return value.toByteArray().isEmpty();
    case PropertyType::Reference:
        return value.value<TComponent *>() == nullptr;
    case PropertyType::Collection:
        return value.toList().isEmpty();
    case PropertyType::Float:
        // A Float with no declared default counts as default at 0.0.
        return value.toDouble() == (defaultValue ? defaultValue->toDouble() : 0.0);
    case PropertyType::Integer:
    case PropertyType::Enumeration:
        // Integer, Enumeration, Set and Boolean properties without a declared default never count
        // as default, so the writer always emits them; Tag, declared with 0, is left out at 0 and
        // written at 5.
        return defaultValue && value.toLongLong() == defaultValue->toLongLong();
    case PropertyType::Set:
        return defaultValue && value.toUInt() == defaultValue->toUInt();
    case PropertyType::Boolean:
        return defaultValue && value.toBool() == defaultValue->toBool();
    }
    return false;
}

QList<const PropertyInfo *> ClassInfo::allProperties() const
{
    QList<const PropertyInfo *> result
        = base ? base->allProperties() : QList<const PropertyInfo *>();
    for (const PropertyInfo &property : properties)
        result.append(&property);
    return result;
}

const PropertyInfo *ClassInfo::findProperty(const QString &name) const
{
    // Searches this class before its bases, so a derived row with the same name hides the base
    // row.
    for (const ClassInfo *info = this; info; info = info->base) {
        for (const PropertyInfo &property : info->properties) {
            if (property.name.compare(name, Qt::CaseInsensitive) == 0)
                return &property;
        }
    }
    return nullptr;
}

// Compares addresses, not names; a class counts as inheriting from itself.
bool ClassInfo::inheritsFrom(const ClassInfo &other) const
{
    for (const ClassInfo *info = this; info; info = info->base) {
        if (info == &other)
            return true;
    }
    return false;
}

namespace {
QHash<QString, const ClassInfo *> &registry()
{
    // A function-local static is created on first use, so registerClass works no matter which
    // translation unit's initialisation calls it first.
    static QHash<QString, const ClassInfo *> classes;
    return classes;
}
} // namespace

void ClassRegistry::registerClass(const ClassInfo &info)
{
    // Registering a second class with the same name in any letter case replaces the first entry.
    registry().insert(info.className.toLower(), &info);
}

const ClassInfo *ClassRegistry::find(const QString &className)
{
    return registry().value(className.toLower(), nullptr);
}

QStringList ClassRegistry::classNames()
{
    QStringList names;
    // Names come back in their registered spelling, sorted.
    for (const ClassInfo *info : std::as_const(registry()))
        names.append(info->className);
    names.sort();
    return names;
}

const ClassInfo &componentClassInfo()
{
    using C = TComponent;
    // Built once; its address stays valid for the registry and for derived tables that use it as
    // `base`.
    static const ClassInfo info{
        QStringLiteral("TComponent"),
        nullptr,
        {makeProperty(u"Tag"_s, PropertyType::Integer, &C::Tag, &C::SetTag, 0)},
        {},
    };
    return info;
}
