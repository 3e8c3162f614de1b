// A list of (text, object) pairs, as the report keeps its tables and data sources.
//
// Lookups compare keys without regard to case, as the Windows version's string lists do. The list
// does not own its objects: the report, as their component owner, frees them.
#pragma once

#include <QList>
#include <QString>

template <class T> class TStringObjectList {
public:
    int Count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QString Strings(int index) const { return m_entries.at(index).key; }
    T *Objects(int index) const { return m_entries.at(index).object; }
    void Add(const QString &key, T *object) { m_entries.append({key, object}); }
    void SetStrings(int index, const QString &key) { m_entries[index].key = key; }
    void Delete(int index) { m_entries.removeAt(index); }
    void Clear() { m_entries.clear(); }
    // -1 when no entry has the key.
    int IndexOf(const QString &key) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_entries.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    int IndexOfObject(const T *object) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_entries.at(i).object == object)
                return i;
        }
        return -1;
    }

private:
    struct Entry {
        QString key;
        T *object;
    };
    QList<Entry> m_entries;
};
