// Owner, Name and Tag: what every report object has, whether it is a control or not.
//
// The owner frees its owned components, last created first, and is the namespace in which a
// non-empty Name must be unique (labels added by a click have an empty Name, and files hold
// many of them). Ownership is independent of the widget parent: a label is owned by the report
// but is a child control of its band.
#pragma once

#include "quillglobal.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <stdexcept>

struct ClassInfo;

// Raised for a name that is not a valid identifier or is taken within the owner.
class QUILL_REPORTS_EXPORT EComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QUILL_REPORTS_EXPORT TComponent {
public:
    explicit TComponent(TComponent *owner = nullptr);
    virtual ~TComponent();

    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *Owner() const { return m_owner; }
    QString Name() const { return m_name; }
    // Throws EComponentError for an invalid identifier or a name taken within the owner.
    void SetName(const QString &name);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Owned components in creation order.
    int ComponentCount() const { return int(m_components.size()); }
    TComponent *Components(int index) const { return m_components.at(index); }
    const QList<TComponent *> &components() const { return m_components; }
    // Case-insensitive, as the framework's lookup is; nullptr when none.
    TComponent *FindComponent(const QString &name) const;
    // Moves this component to another owner (keeps its name if still unique there).
    void setOwner(TComponent *owner);

    // The property table of the object's class; drives streaming and the text form.
    virtual const ClassInfo &classInfo() const = 0;
    QString ClassName() const;

    // Components written after this one's properties in a stream, in order (the framework's
    // GetChildren): child controls of a container, persistent fields of a dataset.
    virtual QList<TComponent *> streamChildren() const { return {}; }
    // Called by the stream reader for a component that appears among this one's children.
    virtual void readStreamChild(TComponent *child) { Q_UNUSED(child); }
    // Called once the whole root has been read and its references resolved.
    virtual void loaded() { }

    static bool isValidIdentifier(const QString &name);

protected:
    virtual void nameChanged() { }

private:
    TComponent *m_owner = nullptr;
    QString m_name;
    int m_tag = 0;
    QList<TComponent *> m_components;
};

Q_DECLARE_METATYPE(TComponent *)
