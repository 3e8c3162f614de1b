// Class registry and per-class property tables.
//
// Each streamable class describes its stored properties once, in a ClassInfo: name, type,
// declared default, stored condition, getter and setter. The binary writer and reader, the
// text form and the command-line dumps are all driven by these tables (ComponentStreamer), so
// adding a property to a class means adding one row. Property order in a table is the order
// in which the writer emits them (base class first).
#pragma once

#include "component.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

enum class PropertyType {
    Integer, // int; may be written as an identifier through `identifiers` (colours, charsets)
    Boolean, // bool
    Float, // double
    String, // QString
    Enumeration, // int ordinal; `names` holds the element names in ordinal order
    Set, // uint bit mask; `names` holds the member names by bit
    StringList, // QStringList, written as a list of strings ("Lines.Strings")
    Binary, // QByteArray, the payload of a defined binary property ("Pic.Data")
    Reference, // TComponent*, written as the identifier naming the target
    // QVariantList of QVariantMap, one map per item: item property name -> value as that
    // property's type holds it; written as a collection whose items `itemProperties` describe
    // (a query's "ParamData")
    Collection,
};

// A two-way map between identifiers and integer values (colour names, character sets).
class IdentifierMap {
public:
    IdentifierMap(std::initializer_list<std::pair<const char *, qint64>> entries);
    std::optional<qint64> value(const QString &identifier) const; // case-insensitive
    std::optional<QString> identifier(qint64 value) const; // first name for a value

private:
    QList<std::pair<QString, qint64>> m_entries;
};

struct PropertyInfo {
    QString name; // dotted for sub-object leaves: "Font.Height"
    PropertyType type = PropertyType::Integer;
    QStringList names; // Enumeration / Set member names
    const IdentifierMap *identifiers = nullptr; // Integer properties written by name when named
    // The declared default; an ordinal property without one ("nodefault") is always written.
    // Strings are written when they differ from their default ('' unless given); string
    // lists, binaries and references when not empty.
    std::optional<QVariant> defaultValue;
    std::function<bool(const TComponent &)> stored; // empty: always stored
    std::function<QVariant(const TComponent &)> get;
    std::function<void(TComponent &, const QVariant &)> set;
    // Collection: the properties of an item, in the order they are written (get/set unused).
    std::vector<PropertyInfo> itemProperties;

    bool isStored(const TComponent &component) const;
    // True when the writer leaves the value out (equal to its default, or empty).
    bool isDefault(const QVariant &value) const;
};

struct ClassInfo {
    QString className;
    const ClassInfo *base = nullptr;
    QList<PropertyInfo> properties;
    // Creates an instance owned by `owner`; empty for abstract classes.
    std::function<TComponent *(TComponent *owner)> create;

    // Base class properties first, then this class's.
    QList<const PropertyInfo *> allProperties() const;
    // Case-insensitive; nullptr when the class has no such property.
    const PropertyInfo *findProperty(const QString &name) const;
    bool inheritsFrom(const ClassInfo &other) const;
};

class ClassRegistry {
public:
    static void registerClass(const ClassInfo &info);
    static const ClassInfo *find(const QString &className); // case-insensitive
    static QStringList classNames();
};

// Helpers to write property rows. Get takes `const C &` and returns something convertible to
// T; Set takes `C &` and a T.
template <class C, class T, class Get, class Set>
PropertyInfo makeProperty(const QString &name, PropertyType type, Get get, Set set,
                          std::optional<QVariant> defaultValue = std::nullopt)
{
    PropertyInfo info;
    info.name = name;
    info.type = type;
    info.defaultValue = std::move(defaultValue);
    info.get = [get](const TComponent &c) {
        return QVariant::fromValue<T>(T(get(static_cast<const C &>(c))));
    };
    info.set = [set](TComponent &c, const QVariant &v) { set(static_cast<C &>(c), v.value<T>()); };
    return info;
}

// One-line rows for the two common shapes: a data member, or a getter and a setter. The value
// type is the member's, or the getter's result without const and reference; the getter's and
// the setter's classes may differ (one may be a base class):
//   makeProperty(u"Table"_s, PropertyType::Integer, &TRepEdit::Table, 0)
//   makeProperty(u"Angle"_s, PropertyType::Integer, &TRepLabel::Angle, &TRepLabel::SetAngle, 0)
template <class C, class T, std::enable_if_t<!std::is_function_v<T>, int> = 0>
PropertyInfo makeProperty(const QString &name, PropertyType type, T C::*member,
                          std::optional<QVariant> defaultValue = std::nullopt)
{
    return makeProperty<C, T>(
        name, type, [member](const C &c) -> const T & { return c.*member; },
        [member](C &c, const T &v) { c.*member = v; }, std::move(defaultValue));
}

template <class G, class R, class S, class SetResult, class A>
PropertyInfo makeProperty(const QString &name, PropertyType type, R (G::*get)() const,
                          SetResult (S::*set)(A),
                          std::optional<QVariant> defaultValue = std::nullopt)
{
    using T = std::remove_cvref_t<R>;
    PropertyInfo info;
    info.name = name;
    info.type = type;
    info.defaultValue = std::move(defaultValue);
    info.get = [get](const TComponent &c) {
        return QVariant::fromValue<T>((static_cast<const G &>(c).*get)());
    };
    info.set
        = [set](TComponent &c, const QVariant &v) { (static_cast<S &>(c).*set)(v.value<T>()); };
    return info;
}

template <class C, class Get, class Set>
PropertyInfo makeReference(const QString &name, Get get, Set set)
{
    PropertyInfo info;
    info.name = name;
    info.type = PropertyType::Reference;
    info.get = [get](const TComponent &c) {
        return QVariant::fromValue<TComponent *>(get(static_cast<const C &>(c)));
    };
    info.set = [set](TComponent &c, const QVariant &v) {
        set(static_cast<C &>(c), v.value<TComponent *>());
    };
    return info;
}

// TComponent's own stored property: Tag (default 0). Base of every class table.
const ClassInfo &componentClassInfo();
