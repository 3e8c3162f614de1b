// TFont: Height/Size arithmetic, QFont conversion, family substitution and 96-dpi measuring.
#include "reportfont.h"

#include <QImage>
#include <QRegularExpression>

#include <cstdlib>

namespace {

// The Windows MulDiv: a * b / c in 64 bits, rounded half away from zero.
int mulDiv(qint64 a, qint64 b, qint64 c)
{
    const qint64 product = a * b;
    const qint64 magnitude = (std::llabs(product) + c / 2) / c;
    return int(product < 0 ? -magnitude : magnitude);
}

// Glyphs larger than this are not drawn faithfully by anyone and would only cost memory; a
// damaged file's absurd height ends here.
constexpr int maximumPixelSize = 4096;

struct FamilySubstitution {
    const char *windowsFamily;
    QFont::StyleHint hint;
    std::initializer_list<const char *> families;
};

// Windows families met in report files and the installed families that stand in for them,
// best first. Liberation Sans/Serif/Mono are metric-compatible with Arial, Times New Roman and
// Courier New, so texts keep the widths they had on Windows; "MS Sans Serif" and "Small Fonts"
// have no metric twin and take the closest sans-serif faces.
const FamilySubstitution familySubstitutions[] = {
    {"MS Sans Serif", QFont::SansSerif, {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"Arial", QFont::SansSerif, {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"Small Fonts", QFont::SansSerif, {"DejaVu Sans", "Liberation Sans"}},
    {"Times New Roman", QFont::Serif, {"Liberation Serif", "Tinos", "DejaVu Serif"}},
    {"MS Serif", QFont::Serif, {"Liberation Serif", "Tinos", "DejaVu Serif"}},
    {"Courier New", QFont::TypeWriter, {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
    {"Courier", QFont::TypeWriter, {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
};

const FamilySubstitution *findSubstitution(const QString &windowsFamily)
{
    for (const FamilySubstitution &entry : familySubstitutions) {
        if (windowsFamily.compare(QLatin1String(entry.windowsFamily), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

const IdentifierMap &charsetIdentifiers()
{
    static const IdentifierMap map{
        {"ANSI_CHARSET", ANSI_CHARSET},
        {"DEFAULT_CHARSET", DEFAULT_CHARSET},
        {"SYMBOL_CHARSET", SYMBOL_CHARSET},
        {"MAC_CHARSET", MAC_CHARSET},
        {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
        {"HANGEUL_CHARSET", HANGEUL_CHARSET},
        {"JOHAB_CHARSET", JOHAB_CHARSET},
        {"GB2312_CHARSET", GB2312_CHARSET},
        {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
        {"GREEK_CHARSET", GREEK_CHARSET},
        {"TURKISH_CHARSET", TURKISH_CHARSET},
        {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
        {"HEBREW_CHARSET", HEBREW_CHARSET},
        {"ARABIC_CHARSET", ARABIC_CHARSET},
        {"BALTIC_CHARSET", BALTIC_CHARSET},
        {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
        {"THAI_CHARSET", THAI_CHARSET},
        {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
        {"OEM_CHARSET", OEM_CHARSET},
    };
    return map;
}

int TFont::Size() const
{
    return mulDiv(-qint64(m_height), 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    m_height = -mulDiv(points, PixelsPerInch, 72);
}

QStringList substituteFamilies(const QString &windowsFamily)
{
    const FamilySubstitution *entry = findSubstitution(windowsFamily);
    if (!entry)
        return {windowsFamily};
    QStringList families;
    for (const char *family : entry->families)
        families.append(QString::fromLatin1(family));
    return families;
}

QFont TFont::toQFont() const
{
    QFont font;
    const FamilySubstitution *entry = findSubstitution(m_name);
    // setFamilies lets the font matcher take the first installed candidate; the style hint
    // steers fontconfig when none is installed.
    font.setFamilies(substituteFamilies(m_name));
    if (entry)
        font.setStyleHint(entry->hint);
    else if (m_pitch == fpFixed)
        font.setStyleHint(QFont::TypeWriter);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(m_style.testFlag(fsBold));
    font.setItalic(m_style.testFlag(fsItalic));
    font.setUnderline(m_style.testFlag(fsUnderline));
    font.setStrikeOut(m_style.testFlag(fsStrikeOut));
    font.setFixedPitch(m_pitch == fpFixed);

    qint64 emPixels = 0;
    if (m_height < 0) {
        emPixels = -qint64(m_height);
    } else if (m_height > 0) {
        // A cell height: find the em size whose ascent + descent fills it, measuring the
        // resolved face at a large reference size for precision.
        constexpr int referencePixels = 1000;
        QFont reference = font;
        reference.setPixelSize(referencePixels);
        const QFontMetricsF metrics = fontMetrics96(reference);
        const qreal cell = metrics.ascent() + metrics.descent();
        emPixels = cell > 0 ? qRound64(m_height * referencePixels / cell) : m_height;
    } else {
        // Height 0 asks for the platform's default size; the Windows version's default font is -11.
        emPixels = 11;
    }
    font.setPixelSize(int(qBound(qint64(1), emPixels, qint64(maximumPixelSize))));
    return font;
}

TFont TFont::fromQFont(const QFont &font)
{
    TFont result;
    result.SetName(font.family());
    if (font.pixelSize() > 0)
        result.SetHeight(-font.pixelSize());
    else if (font.pointSizeF() > 0)
        result.SetHeight(-qRound(font.pointSizeF() * PixelsPerInch / 72.0));
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    result.SetStyle(style);
    result.SetPitch(font.fixedPitch() ? fpFixed : fpDefault);
    return result;
}

QDebug operator<<(QDebug debug, const TFont &font)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "TFont(" << font.Name() << ", Height " << font.Height() << ", Style 0x"
                    << Qt::hex << font.Style().toInt() << ", Color 0x" << uint(font.Color())
                    << Qt::dec << ", Charset " << font.Charset() << ", Pitch " << int(font.Pitch())
                    << ')';
    return debug;
}

QPaintDevice *measuringDevice96()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 96 dpi = 3779.53 dots per metre; 3780 gives a logical dpi of exactly 96 once truncated.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

QString plainFamilyName(const QString &family)
{
    static const QRegularExpression foundryTag(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QString plain = family;
    plain.remove(foundryTag);
    return plain;
}

QFontMetricsF fontMetrics96(const QFont &font)
{
    return QFontMetricsF(font, measuringDevice96());
}

QFontMetricsF fontMetrics96(const TFont &font)
{
    return fontMetrics96(font.toQFont());
}
