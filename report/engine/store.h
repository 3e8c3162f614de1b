// TStore: the items of one page of a run, in the order they were added.
//
// An item is a text (the printed text) or a picture (an implicitly shared QImage), each with
// the Tag of the label it came from and its Top, Left, Width and Height on the page in pixels.
// Nothing else is kept: font, colour, angle and alignment are read from the report's label with
// that Tag when the page is drawn. The kind is decided by whether the item holds a picture, so a
// text item whose text is "Bob" is still a text.
//
// Runs keep every page in memory, so the store is compact: the texts of a page share one
// buffer and an item is eight 32-bit values; only pictures are separate objects (shared with
// the label or field they came from). A page holds at most 2^31 - 1 text characters.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>

class TStore {
public:
    // The text entry of a picture item.
    static constexpr QStringView PictureText = u"Bob";

    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    void AddText(QStringView text, int tag, int top, int left, int width, int height);
    // A null picture is kept as an empty picture item (an image control with nothing in it).
    void AddPicture(const QImage &picture, int tag, int top, int left, int width, int height);

    // Per item, index 0 .. Count() - 1.
    bool IsPicture(int index) const { return m_items.at(index).pictureIndex >= 0; }
    // PictureText for a picture item. The view stays valid until the next Add.
    QStringView Texts(int index) const;
    int Tags(int index) const { return m_items.at(index).tag; }
    int Tops(int index) const { return m_items.at(index).top; }
    int Lefts(int index) const { return m_items.at(index).left; }
    int Widths(int index) const { return m_items.at(index).width; }
    int Heights(int index) const { return m_items.at(index).height; }
    // Null for a text item.
    QImage Pictures(int index) const;

    // Gives back the spare capacity the lists grew by; called when the page is complete.
    void squeeze();

private:
    struct Item {
        qint32 tag;
        qint32 top;
        qint32 left;
        qint32 width;
        qint32 height;
        qint32 textOffset; // into m_texts; unused for pictures
        qint32 textLength;
        qint32 pictureIndex; // into m_pictures; -1 for a text item
    };
    static_assert(sizeof(Item) == 32);

    QList<Item> m_items;
    QString m_texts;
    QList<QImage> m_pictures;
};
