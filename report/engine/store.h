// TStore: the items of one page of a run, in the order they were added.
//
// An item is a text (the printed text) or a picture (an implicitly shared QImage), each with
// the Tag of the label it came from and its Top, Left, Width and Height on the page in pixels.
// Nothing else is kept: font, colour, angle and alignment are read from the report's label with
// that Tag when the page is drawn. The kind is decided by whether the item holds a picture, so a
// text item whose text is "Bob" is still a text.
//
// Runs keep every page in memory, so a page is one byte array of encoded items, back to back:
//
//   head      unsigned varint: (n << 2) | (utf16 << 1) | picture, where n is the text's length in
//             UTF-16 units, or the index of the picture in the page's picture list
//   tag, top, left, width, height
//             zigzag signed varints (1 byte for -64 .. 63, 2 bytes for -8192 .. 8191, at most 5)
//   text      n bytes of Latin-1 when every character is below 256, else n native UTF-16 units
//             (2n bytes); nothing for a picture
//
// The varints are little-endian base-128 (7 bits a byte, the top bit set on all but the last).
// A text label of eight Latin-1 characters takes about 17 bytes. The byte offset of every
// sixteenth item is kept, so finding an item decodes at most fifteen items before it. Pictures
// are separate objects, shared with the label or field they came from.
//
// A completed page is packed: its bytes are compressed (a listing page to about half) and its
// offsets dropped. Reading a packed page unpacks it into a cache that holds the one page read
// last on each thread, so reading one page after another unpacks each once.
//
// Limits: a page holds at most 2^31 - 1 items and 2^31 - 1 pictures (indices are int); the
// offsets are 64-bit, so the size of the texts is bounded only by memory (a page of more than
// 2 GB stays unpacked).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>

#include <iterator>

class TStore {
public:
    // The text entry of a picture item.
    static constexpr QStringView PictureText = u"Bob";

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    void addText(QStringView text, int tag, int top, int left, int width, int height);
    // A null picture is kept as an empty picture item (an image control with nothing in it).
    void addPicture(const QImage &picture, int tag, int top, int left, int width, int height);

    // One item as decoded; its text points into the store and stays valid while the store is
    // not changed.
    struct Item {
        bool picture = false;
        bool utf16 = false;
        qsizetype length = 0; // of the text in UTF-16 units, or the picture index
        qint32 tag = 0;
        qint32 top = 0;
        qint32 left = 0;
        qint32 width = 0;
        qint32 height = 0;
        const char *text = nullptr;
        const char *end = nullptr; // where the next item starts

        // PictureText for a picture item; a copy of the text otherwise.
        QString textString() const;
    };

private:
    // The items' bytes and the offset of every GroupSize-th item: the store's own, or, for a
    // packed store, the unpacking cache's. Both are implicitly shared, so a copy stays valid.
    struct Encoded {
        QByteArray data;
        QList<qsizetype> groupOffsets;
    };

public:
    // Walks the items in store order, decoding each once: drawing or exporting a page reads
    // every item, and the per-index accessors decode up to GroupSize - 1 items to find one.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = const Item *;
        using reference = const Item &;

        const_iterator() = default;
        reference operator*() const { return m_item; }
        pointer operator->() const { return &m_item; }
        const_iterator &operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class TStore;
        const_iterator(const TStore *store, int index);

        const TStore *m_store = nullptr;
        Encoded m_encoded; // keeps the bytes alive while walking
        int m_index = 0;
        Item m_item;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_count); }

    // The picture of a picture item; null for a text item.
    QImage picture(const Item &item) const;
    int pictureCount() const { return int(m_pictures.size()); }

    // Per item, index 0 .. count() - 1.
    bool isPicture(int index) const { return decode(index).picture; }
    // PictureText for a picture item. The texts are stored compactly, so this is a copy.
    QString text(int index) const;
    int tag(int index) const { return decode(index).tag; }
    int top(int index) const { return decode(index).top; }
    int left(int index) const { return decode(index).left; }
    int width(int index) const { return decode(index).width; }
    int height(int index) const { return decode(index).height; }
    // Null for a text item.
    QImage picture(int index) const;

    // Gives back the spare capacity the buffers grew by.
    void squeeze();
    // Compresses the items of a completed page (when that makes them smaller); no item may be
    // added afterwards.
    void pack();
    bool isPacked() const { return m_packed; }

    // The bytes taken by the encoded items and their offset table (not the pictures).
    qsizetype encodedSize() const;

    // For a page store that moves the bytes of completed pages out of memory: the encoded (or
    // packed) bytes; dropping them leaves a store that must not be read until the same bytes
    // are restored (of spilledSize()).
    const QByteArray &bytes() const { return m_data; }
    void dropBytes();
    qsizetype spilledSize() const { return m_spilledSize; }
    void restoreBytes(const QByteArray &bytes);

private:
    static constexpr int GroupSize = 16;

    // Appends the head and geometry of a new item and room for `textBytes` bytes of text;
    // returns where the text goes.
    char *append(quint64 head, int tag, int top, int left, int width, int height,
                 qsizetype textBytes);
    Encoded encoded() const;
    // The item's text points into the encoded bytes, which live as long as this store is not
    // changed and no other packed store is read on this thread.
    Item decode(int index) const;
    static Item decodeAt(const char *in);

    QByteArray m_data; // compressed when packed
    // Byte offset in m_data of items 0, GroupSize, 2 * GroupSize, ...; empty when packed.
    QList<qsizetype> m_groupOffsets;
    QList<QImage> m_pictures;
    int m_count = 0;
    bool m_packed = false;
    qsizetype m_plainSize = 0; // of m_data before packing
    quint64 m_packSerial = 0; // tells packed stores apart in the unpacking cache
    qsizetype m_spilledSize = -1; // of the dropped bytes; -1 while they are here
};
