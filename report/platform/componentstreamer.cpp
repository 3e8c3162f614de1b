/*
 * Converts between live components and StreamObject trees. Writing walks a component's stored,
 * non-default properties and its streamChildren recursively, turning references into names
 * relative to the root. Reading creates the root under the given owner and every nested child
 * under the root, and applies properties through decode. It queues references until every
 * component exists, resolves them against the root, and finally calls loaded on each created
 * object. Any failure becomes EReadError, and the root is held in a unique_ptr until the end, so a
 * throw frees it along with the children it owns.
 */
#include "componentstreamer.h"

#include "componentstream.h"

#include <QCoreApplication>
#include <limits>
#include <memory>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw EReadError(message.toStdString());
}

// An empty result means no reference, and writeTree then leaves the property out. The root becomes
// "Owner" and a component owned by the root becomes its bare name. A component owned by some other
// named component becomes "Owner.Child"; for example, Table1 owned by DataModule1 is written as
// "DataModule1.Table1".
QString referenceName(const TComponent *target, const TComponent &root)
{
    if (!target || target->Name().isEmpty())
        return {};
    if (target == &root)
        return QStringLiteral("Owner");
    if (target->Owner() == &root)
        return target->Name();
    if (target->Owner() && !target->Owner()->Name().isEmpty())
        return target->Owner()->Name() + u'.' + target->Name();
    return target->Name();
}

// Tries, in order, the word Owner, a component of the root with that name, "RootName.Child" where
// the prefix is the root's own name, and finally the root's own name. For a root "Report1",
// "Report1.Label1" finds Label1. A prefix naming anything else gives nullptr, which the reader
// reports as unresolved.
TComponent *resolveReference(const QString &name, TComponent &root)
{
    if (name.compare(u"Owner", Qt::CaseInsensitive) == 0)
        return &root;
    if (TComponent *found = root.FindComponent(name))
        return found;
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        const QString rootName = name.left(dot);
        if (rootName.compare(root.Name(), Qt::CaseInsensitive) == 0)
            return root.FindComponent(name.mid(dot + 1));
    }
    if (!root.Name().isEmpty() && name.compare(root.Name(), Qt::CaseInsensitive) == 0)
        return &root;
    return nullptr;
}

class TreeReader {
public:
    TreeReader(TComponent *owner, StreamReadDiagnostics *diagnostics)
        : m_owner(owner), m_diagnostics(diagnostics)
    {
    }

    TComponent *read(const StreamObject &tree)
    {
        // The unique_ptr frees the partly built root if any fail() below throws; release happens
        // only after every step has succeeded.
        std::unique_ptr<TComponent> root(create(tree, m_owner));
        // Must be set before readObject, because every child is created with m_root as its owner.
        m_root = root.get();
        readObject(tree, *root);
        // Resolution waits until every component has its name, so a property may refer to a
        // component that appears later in the stream.
        for (const UnresolvedReference &pending : std::as_const(m_references)) {
            TComponent *target = resolveReference(pending.targetName, *m_root);
            if (!target) {
                if (m_diagnostics)
                    m_diagnostics->unresolvedReferences.append(pending);
                continue;
            }
            try {
                pending.property->set(*pending.component, QVariant::fromValue(target));
            } catch (const std::exception &error) {
                // A reference the component refuses (a control made its own parent).
                fail(QCoreApplication::translate("ComponentStreamer", "Error reading %1.%2: %3")
                         .arg(pending.component->classInfo().className, pending.property->name,
                              QString::fromStdString(error.what())));
            }
        }
        // Runs only after all references are set, so loaded sees a complete tree.
        notifyLoaded(*root);
        return root.release();
    }

private:
    TComponent *create(const StreamObject &tree, TComponent *owner)
    {
        const ClassInfo *info = ClassRegistry::find(tree.className);
        if (!info || !info->create)
            fail(QCoreApplication::translate("ComponentStreamer", "Class %1 not found")
                     .arg(tree.className));
        return info->create(owner);
    }

    void readObject(const StreamObject &tree, TComponent &component)
    {
        try {
            // SetName's EComponentError, for an invalid or duplicate name within the root, is
            // turned into EReadError here.
            component.SetName(tree.name);
        } catch (const std::exception &error) {
            fail(QString::fromStdString(error.what()));
        }
        // Components are appended in creation order (pre-order), so index 0 is always the root;
        // notifyLoaded depends on that.
        m_created.append(&component);
        const ClassInfo &info = component.classInfo();
        for (const StreamProperty &streamProperty : tree.properties) {
            const PropertyInfo *property = info.findProperty(streamProperty.name);
            if (!property) {
                if (m_diagnostics) {
                    ++m_diagnostics->skippedProperties;
                    m_diagnostics->skippedNames.append(info.className + u'.' + streamProperty.name);
                }
                continue;
            }
            // References are only queued. Nil leaves the property at its current value, and an
            // identifier or a string is kept as the target name.
            if (property->type == PropertyType::Reference) {
                const StreamValue &value = streamProperty.value;
                if (value.tag == ValueTag::Nil)
                    continue;
                if (value.tag != ValueTag::Ident && !value.isString())
                    fail(invalidValue(info, *property));
                m_references.append({&component, property, value.text});
                continue;
            }
            try {
                property->set(component,
                              ComponentStreamer::decode(*property, streamProperty.value));
            } catch (const EReadError &) {
                throw;
            } catch (const std::exception &error) {
                fail(
                    QCoreApplication::translate("ComponentStreamer", "Error reading %1.%2: %3")
                        .arg(info.className, property->name, QString::fromStdString(error.what())));
            }
        }
        for (const StreamObject &childTree : tree.children) {
            // Every child is owned by the root, however deep it is nested. It is handed to its
            // container through readStreamChild before its own name and properties are applied.
            TComponent *child = create(childTree, m_root);
            component.readStreamChild(child);
            readObject(childTree, *child);
        }
    }

    static QString invalidValue(const ClassInfo &info, const PropertyInfo &property)
    {
        return QCoreApplication::translate("ComponentStreamer",
                                           "Error reading %1.%2: Invalid property value")
            .arg(info.className, property.name);
    }

    void notifyLoaded(TComponent &root)
    {
        // Children first, as they were created; the root last.
        for (qsizetype i = m_created.size() - 1; i >= 1; --i)
            m_created.at(i)->loaded();
        root.loaded();
    }

    TComponent *m_owner;
    TComponent *m_root = nullptr;
    StreamReadDiagnostics *m_diagnostics;
    QList<UnresolvedReference> m_references;
    QList<TComponent *> m_created;
};

StreamObject writeTree(const TComponent &component, const TComponent &root)
{
    StreamObject tree;
    tree.className = component.ClassName();
    tree.name = component.Name();
    // Properties are written in the class table's order, so output order follows allProperties and
    // not the order they were set in.
    for (const PropertyInfo *property : component.classInfo().allProperties()) {
        if (!property->isStored(component))
            continue;
        const QVariant value = property->get(component);
        // A value equal to the declared default is left out; the reader then keeps whatever the
        // constructor set.
        if (property->isDefault(value))
            continue;
        StreamValue encoded = ComponentStreamer::encode(*property, value, root);
        // A null or unnamed target encodes to an empty identifier, and such a reference is left
        // out of the stream.
        if (property->type == PropertyType::Reference && encoded.text.isEmpty())
            continue;
        tree.properties.append({property->name, std::move(encoded)});
    }
    for (const TComponent *child : component.streamChildren())
        tree.children.append(writeTree(*child, root));
    return tree;
}

} // namespace

StreamObject ComponentStreamer::write(const TComponent &root)
{
    // The root is both the tree that is written and the base that reference names are made
    // relative to.
    return writeTree(root, root);
}

TComponent *ComponentStreamer::read(const StreamObject &tree, TComponent *owner,
                                    StreamReadDiagnostics *diagnostics)
{
    TreeReader reader(owner, diagnostics);
    return reader.read(tree);
}

StreamValue ComponentStreamer::encode(const PropertyInfo &property, const QVariant &value,
                                      const TComponent &root)
{
    switch (property.type) {
    case PropertyType::Integer: {
        const qint64 number = value.toLongLong();
        // An integer that the property's identifier table can name, for example a named constant,
        // is written as that identifier; otherwise it is written as the number.
        if (property.identifiers) {
            if (const auto name = property.identifiers->identifier(number))
                return StreamValue::fromIdent(*name);
        }
        return StreamValue::fromInteger(number);
    }
    case PropertyType::Boolean:
        return StreamValue::fromBool(value.toBool());
    case PropertyType::Float:
        return StreamValue::fromDouble(value.toDouble());
    case PropertyType::String:
        return StreamValue::fromString(value.toString());
    case PropertyType::Enumeration:
        // QList::value gives an empty identifier for an index outside names.
        return StreamValue::fromIdent(property.names.value(value.toInt()));
    case PropertyType::Set: {
        QStringList members;
        // Bit i stands for names[i]. With names {A, B, C}, a mask of 5 gives the set [A, C]; bits
        // at or above names.size() are dropped.
        const uint mask = value.toUInt();
        for (int bit = 0; bit < property.names.size(); ++bit) {
            if (mask & (1u << bit))
                members.append(property.names.at(bit));
        }
        return StreamValue::fromSet(members);
    }
    case PropertyType::StringList:
        return StreamValue::fromStringList(value.toStringList());
    case PropertyType::Binary:
        return StreamValue::fromBinary(value.toByteArray());
    case PropertyType::Reference:
        return StreamValue::fromIdent(referenceName(value.value<TComponent *>(), root));
    case PropertyType::Collection: {
        StreamValue collection;
        collection.tag = ValueTag::Collection;
        // Each entry is a QVariantMap keyed by item property name. Only the keys present are
        // written, in itemProperties order, and each is encoded recursively.
        for (const QVariant &entry : value.toList()) {
            const QVariantMap item = entry.toMap();
            StreamCollectionItem streamItem;
            for (const PropertyInfo &itemProperty : property.itemProperties) {
                const auto found = item.constFind(itemProperty.name);
                if (found != item.cend())
                    streamItem.properties.append(
                        {itemProperty.name, encode(itemProperty, *found, root)});
            }
            collection.collection.append(streamItem);
        }
        return collection;
    }
    }
    return {};
}

QVariant ComponentStreamer::decode(const PropertyInfo &property, const StreamValue &value)
{
    const auto invalid = [&property]() {
        fail(QCoreApplication::translate("ComponentStreamer", "Invalid value for property %1")
                 .arg(property.name));
    };
    switch (property.type) {
    case PropertyType::Integer: {
        qint64 number = 0;
        if (value.isInteger()) {
            number = value.integer;
        } else if (value.tag == ValueTag::Ident && property.identifiers) {
            const auto named = property.identifiers->value(value.text);
            if (!named)
                invalid();
            number = *named;
        } else {
            invalid();
        }
        // Colours written as unsigned 32-bit numbers (system colours) fold onto int32.
        if (number > std::numeric_limits<qint32>::max() && number <= 0xFFFFFFFFLL)
            number -= 0x100000000LL;
        if (number < std::numeric_limits<qint32>::min()
            || number > std::numeric_limits<qint32>::max())
            invalid();
        return QVariant(int(number));
    }
    case PropertyType::Boolean:
        if (value.tag == ValueTag::True)
            return QVariant(true);
        if (value.tag == ValueTag::False)
            return QVariant(false);
        invalid();
        break;
    case PropertyType::Float:
        // An integer stream value is also accepted for a float property and widened to double.
        if (value.isFloat())
            return QVariant(value.number);
        if (value.isInteger())
            return QVariant(double(value.integer));
        invalid();
        break;
    case PropertyType::String:
        if (!value.isString())
            invalid();
        return QVariant(value.text);
    case PropertyType::Enumeration: {
        if (value.tag != ValueTag::Ident)
            invalid();
        for (int i = 0; i < property.names.size(); ++i) {
            // The stored value is the index of the first name matching without regard to case.
            if (property.names.at(i).compare(value.text, Qt::CaseInsensitive) == 0)
                return QVariant(i);
        }
        invalid();
        break;
    }
    case PropertyType::Set: {
        if (value.tag != ValueTag::Set)
            invalid();
        uint mask = 0;
        for (const QString &member : value.members) {
            int bit = -1;
            // Every name is scanned, so the last matching index wins. A member listed twice in the
            // stream just sets the same bit again.
            for (int i = 0; i < property.names.size(); ++i) {
                if (property.names.at(i).compare(member, Qt::CaseInsensitive) == 0)
                    bit = i;
            }
            if (bit < 0)
                invalid();
            mask |= 1u << bit;
        }
        return QVariant(mask);
    }
    case PropertyType::StringList: {
        if (value.tag != ValueTag::List)
            invalid();
        QStringList lines;
        for (const StreamValue &item : value.items) {
            if (!item.isString())
                invalid();
            lines.append(item.text);
        }
        return QVariant(lines);
    }
    case PropertyType::Binary:
        if (value.tag != ValueTag::Binary)
            invalid();
        return QVariant(value.bytes);
    case PropertyType::Reference:
        // readObject intercepts references before decode is reached, so reaching this case means
        // the value cannot be taken here.
        invalid(); // references are resolved by the reader once the root is complete
        break;
    case PropertyType::Collection: {
        if (value.tag != ValueTag::Collection)
            invalid();
        QVariantList items;
        for (const StreamCollectionItem &streamItem : value.collection) {
            // The order value, when there is one, is not kept; unknown item properties are
            // passed over as unknown properties are.
            QVariantMap item;
            for (const auto &[name, itemValue] : streamItem.properties) {
                for (const PropertyInfo &itemProperty : property.itemProperties) {
                    // Stream names match without regard to case but are stored under the table's
                    // spelling, so encode finds them again with constFind.
                    if (itemProperty.name.compare(name, Qt::CaseInsensitive) == 0)
                        item.insert(itemProperty.name, decode(itemProperty, itemValue));
                }
            }
            items.append(item);
        }
        return QVariant(items);
    }
    }
    return {};
}

QString ComponentStreamer::toText(const TComponent &root)
{
    // Goes through write, so the text shows exactly what a binary stream of the same root would
    // hold.
    return TextComponentForm::toText(write(root));
}
