/*
 * Implements PageMarkup's helpers. texts pairs each text item with its label appearance and the
 * origin the painter would use. The static functions spell fonts, colours, numbers and text for
 * CSS, SVG and XML. dataUrl encodes pictures and keeps a small cache keyed by the image's cache
 * key.
 */
#include "pagemarkup.h"

#include "labelpainter.h"
#include "store.h"

#include <QBuffer>
#include <QLocale>
#include <QRegularExpression>

QList<PageMarkup::Text> PageMarkup::texts(const TStore &items) const
{
    QList<Text> texts;
    for (const TStore::Item &item : items) {
        // Pictures, and texts whose tag has no label appearance, are left out.
        const LabelAppearance *label = item.picture ? nullptr : m_look.label(item.tag);
        if (!label)
            continue;
        // The origin is measured on the XML-safe text, which is the string that gets written.
        QString text = xmlText(item.textString());
        const QPoint origin = textOrigin(*label, text);
        texts.append({item.tag, QPoint(item.left, item.top), label, std::move(text), origin});
    }
    return texts;
}

QPoint PageMarkup::textOrigin(const LabelAppearance &label, QStringView text)
{
    const QSize box(label.width, label.height);
    const QSize extent(label.textWidth(text), label.textHeight);
    const QPoint origin = LabelPainter::textOrigin(box, extent, label.cosAngle, label.sinAngle);
    // LabelPainter works out the origin for the label's angle, then textLeft replaces its x
    // according to the label's alignment.
    return {LabelPainter::textLeft(label.alignment, box.width(), extent.width(), origin.x()),
            origin.y()};
}

double PageMarkup::fontPixels(const QFont &font)
{
    // A pixel size is used as it is. A point size is converted at 96 dpi, so 12 pt becomes 16 px.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

QString PageMarkup::fontFamilies(const QFont &font)
{
    QString family = font.family();
    // Keeps only word characters, spaces, hyphens and dots, so no quote or backslash can close the
    // quoted name.
    static const QRegularExpression unsafe(QStringLiteral("[^\\w \\-.]"));
    family.remove(unsafe);
    const QString lower = family.toLower();
    QString generic = QStringLiteral("sans-serif");
    // Monospace is checked first. Serif requires the name to lack "sans", so "Liberation Serif"
    // gives serif and "Sans Serif" stays sans-serif.
    if (font.styleHint() == QFont::Monospace || font.styleHint() == QFont::TypeWriter
        || lower.contains(u"courier") || lower.contains(u"mono"))
        generic = QStringLiteral("monospace");
    else if (font.styleHint() == QFont::Serif || lower.contains(u"times")
             || lower.contains(u"roman") || (lower.contains(u"serif") && !lower.contains(u"sans")))
        generic = QStringLiteral("serif");
    // When removing characters emptied the family, only the generic name is given.
    return family.isEmpty() ? generic : QStringLiteral("'%1', %2").arg(family, generic);
}

QString PageMarkup::colorName(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QString PageMarkup::number(double value)
{
    // With 'f' and the shortest precision, 7.5 gives "7.5" and 12.0 gives "12", with no exponent.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString PageMarkup::xmlText(const QString &text)
{
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t c = safe.at(i).unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        bool surrogateOk = true;
        // A valid surrogate pair is stepped over as a whole. A low surrogate reached on its own is
        // lone.
        if (QChar::isHighSurrogate(c)) {
            surrogateOk = i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate();
            if (surrogateOk) {
                ++i;
                continue;
            }
        } else if (QChar::isLowSurrogate(c)) {
            surrogateOk = false;
        }
        if (control || !surrogateOk || c == 0xFFFE || c == 0xFFFF)
            safe[i] = QChar::ReplacementCharacter;
    }
    return safe;
}

QByteArray PageMarkup::dataUrl(const QImage &picture)
{
    // Copies of an unchanged QImage share one cache key, so a logo drawn on many pages hits the
    // cache.
    const qint64 key = picture.cacheKey();
    if (const auto known = m_encoded.constFind(key); known != m_encoded.cend())
        return *known;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QByteArray url = "data:image/png;base64," + png.toBase64();
    // Database pictures differ from record to record: keep only the last few.
    if (m_encoded.size() >= 32)
        m_encoded.clear();
    m_encoded.insert(key, url);
    return url;
}
