// TPStore: the bands printed on one page, in print order: each band's Tag and the distance
// from the top of the page at which it was printed (its CurY), in pixels. Colours, borders
// and sizes are read from the report's band with that Tag when the page is drawn.
#pragma once

#include <QList>

class TPStore {
public:
    int count() const { return int(m_bands.size()); }
    bool isEmpty() const { return m_bands.isEmpty(); }

    void add(int top, int tag) { m_bands.append({top, tag}); }

    int top(int index) const { return m_bands.at(index).top; }
    int tag(int index) const { return m_bands.at(index).tag; }

    void squeeze() { m_bands.squeeze(); }

private:
    struct Band {
        qint32 top;
        qint32 tag;
    };
    QList<Band> m_bands;
};
