#include "pagemarkup.h"

#include "bandgeometry.h"
#include "colors.h"
#include "editor.h"
#include "pstore.h"
#include "tagindex.h"

#include <QBuffer>
#include <QRegularExpression>

#include <cmath>

PageMarkup::PageMarkup(const TReportEditor &report) : m_pageSize(report.Width(), report.Height())
{
    const TagIndex index(report);
    for (auto it = index.labels().cbegin(); it != index.labels().cend(); ++it)
        m_labels.insert(it.key(), LabelAppearance::fromLabel(*it.value()));
    for (auto it = index.bands().cbegin(); it != index.bands().cend(); ++it) {
        const TRepEdit &band = *it.value();
        m_bands.insert(
            it.key(),
            {band.FSettings, band.Width(), band.Height(), toQColor(band.FSettings.BandColor)});
    }
}

QList<PageMarkup::Box> PageMarkup::bandBoxes(const TPStore &bands) const
{
    QList<Box> boxes;
    for (int i = 0; i < bands.count(); ++i) {
        const auto band = m_bands.constFind(bands.tag(i));
        if (band == m_bands.cend())
            continue;
        const int top = bands.top(i);
        if (band->color != Qt::white)
            boxes.append(
                {BandGeometry::background(top, band->width, band->height, 1, 1), band->color});
        const QList<BorderRectangle> borders
            = BandGeometry::borders(band->settings, top, band->width, band->height, 1, 1);
        for (const BorderRectangle &rectangle : borders) {
            const BorderPixels pixels = BandGeometry::rasterise(rectangle);
            boxes.append({pixels.outline, QColor(Qt::black)});
            if (!pixels.inside.isEmpty())
                boxes.append({pixels.inside, band->color});
        }
    }
    return boxes;
}

const LabelAppearance *PageMarkup::label(int tag) const
{
    const auto found = m_labels.constFind(tag);
    return found == m_labels.cend() ? nullptr : &*found;
}

QPoint PageMarkup::textOrigin(const LabelAppearance &label, QStringView text)
{
    const int tw = label.textWidth(text);
    const int th = label.textHeight;
    const int cx = label.width / 2;
    const int cy = label.height / 2;
    int x = cx - int(std::trunc(tw / 2.0 * label.cosAngle))
        - int(std::trunc(th / 2.0 * label.sinAngle));
    const int y = cy + int(std::trunc(tw / 2.0 * label.sinAngle))
        - int(std::trunc(th / 2.0 * label.cosAngle));
    if (label.alignment == taLeftJustify)
        x = 0;
    else if (label.alignment == taRightJustify)
        x = label.width - tw;
    return {x, y};
}

double PageMarkup::fontPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

QString PageMarkup::fontFamilies(const QFont &font)
{
    QString family = font.family();
    static const QRegularExpression unsafe(QStringLiteral("[^\\w \\-.]"));
    family.remove(unsafe);
    const QString lower = family.toLower();
    QString generic = QStringLiteral("sans-serif");
    if (font.styleHint() == QFont::Monospace || font.styleHint() == QFont::TypeWriter
        || lower.contains(u"courier") || lower.contains(u"mono"))
        generic = QStringLiteral("monospace");
    else if (font.styleHint() == QFont::Serif || lower.contains(u"times")
             || lower.contains(u"roman") || (lower.contains(u"serif") && !lower.contains(u"sans")))
        generic = QStringLiteral("serif");
    return family.isEmpty() ? generic : QStringLiteral("'%1', %2").arg(family, generic);
}

QString PageMarkup::colorName(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QString PageMarkup::number(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString PageMarkup::xmlText(const QString &text)
{
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t c = safe.at(i).unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        bool surrogateOk = true;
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
