/*
 * Keeps each component in its owner's list and keeps non-empty names unique, without regard to
 * case, among the components of one owner. setOwner and the destructor update both sides of the
 * link together: the owner's list and the component's back pointer. SetName checks the new name
 * against its siblings through FindComponent before taking it, then calls nameChanged so
 * subclasses can react.
 */
#include "component.h"

#include "classinfo.h"

TComponent::TComponent(TComponent *owner)
{
    setOwner(owner);
}

TComponent::~TComponent()
{
    // Last created first, as the framework frees them. A component removes itself from its
    // owner's list when it goes, so the list shrinks also when an owned component frees others.
    while (!m_components.isEmpty()) {
        TComponent *last = m_components.takeLast();
        // Clearing the back pointer first means the child's destructor does not try to remove
        // itself from the list being emptied here.
        last->m_owner = nullptr;
        delete last;
    }
    if (m_owner)
        m_owner->m_components.removeOne(this);
}

void TComponent::setOwner(TComponent *owner)
{
    if (owner == m_owner)
        return;
    // Checked before anything changes, so a throw leaves the component with its old owner and
    // list. The first test has already ruled out finding this component itself in the new owner.
    if (owner && !m_name.isEmpty() && owner->FindComponent(m_name))
        throw EComponentError("A component named " + m_name.toStdString() + " already exists");
    if (m_owner)
        m_owner->m_components.removeOne(this);
    m_owner = owner;
    if (m_owner)
        m_owner->m_components.append(this);
}

bool TComponent::isValidIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // Digits count only after the first character: "_a1" and "Label1" pass, "1a" fails, and so
        // does any non-ASCII letter.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

void TComponent::SetName(const QString &name)
{
    if (name == m_name)
        return;
    if (!name.isEmpty() && !isValidIdentifier(name))
        throw EComponentError("\"" + name.toStdString() + "\" is not a valid component name");
    if (!name.isEmpty() && m_owner) {
        TComponent *other = m_owner->FindComponent(name);
        // A case-only rename such as "label1" to "Label1" finds this component itself and is
        // allowed.
        if (other && other != this)
            throw EComponentError("A component named " + name.toStdString() + " already exists");
    }
    m_name = name;
    nameChanged();
}

TComponent *TComponent::FindComponent(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent *component : m_components) {
        if (component->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

QString TComponent::ClassName() const
{
    return classInfo().className;
}
