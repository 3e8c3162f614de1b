// Turns live components into the neutral stream tree and back, driven by the class tables.
//
// Writing visits a root, its stored properties in table order (values equal to their declared
// default left out) and its stream children, recursively. Reading creates each object through
// the class registry (children owned by the root, as the framework's reader does), applies
// every property the class knows, skips and counts the ones it does not (files written on
// Windows carry inherited properties such as TabOrder or ParentFont that nothing here needs),
// and resolves component references once the whole root exists.
#pragma once

#include "classinfo.h"
#include "streamobject.h"

#include <stdexcept>

// Raised for an input the classes cannot take: an unknown class, a value of the wrong type, a
// name that is already taken. The message says which class and property.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference that names no component of the stream's own root, kept so that the caller can
// resolve it among components the stream does not hold (a lookup dataset of the same report).
struct UnresolvedReference {
    TComponent *component;
    const PropertyInfo *property;
    QString targetName;
};

struct StreamReadDiagnostics {
    int skippedProperties = 0;
    QStringList skippedNames; // "TRepLabel.TabOrder", in reading order
    QList<UnresolvedReference> unresolvedReferences;
};

class ComponentStreamer {
public:
    static StreamObject write(const TComponent &root);

    // Creates the root (owned by `owner`) with its children. On error nothing stays behind:
    // the partly built root is freed and EReadError is thrown.
    static TComponent *read(const StreamObject &tree, TComponent *owner,
                            StreamReadDiagnostics *diagnostics = nullptr);

    // One property value in stream form and back; decode throws EReadError for a value of a
    // form the property cannot take.
    static StreamValue encode(const PropertyInfo &property, const QVariant &value,
                              const TComponent &root);
    static QVariant decode(const PropertyInfo &property, const StreamValue &value);

    // The text form of a component tree, for dumps and debugging.
    static QString toText(const TComponent &root);
};
