#include "store.h"

#include <limits>

void TStore::AddText(QStringView text, int tag, int top, int left, int width, int height)
{
    Q_ASSERT(m_texts.size() + text.size() <= std::numeric_limits<qint32>::max());
    m_items.append(
        {tag, top, left, width, height, qint32(m_texts.size()), qint32(text.size()), -1});
    m_texts.append(text);
}

void TStore::AddPicture(const QImage &picture, int tag, int top, int left, int width, int height)
{
    m_items.append({tag, top, left, width, height, 0, 0, qint32(m_pictures.size())});
    m_pictures.append(picture);
}

QStringView TStore::Texts(int index) const
{
    const Item &item = m_items.at(index);
    if (item.pictureIndex >= 0)
        return PictureText;
    return QStringView(m_texts).sliced(item.textOffset, item.textLength);
}

QImage TStore::Pictures(int index) const
{
    const Item &item = m_items.at(index);
    return item.pictureIndex >= 0 ? m_pictures.at(item.pictureIndex) : QImage();
}

void TStore::squeeze()
{
    m_items.squeeze();
    m_texts.squeeze();
    m_pictures.squeeze();
}
