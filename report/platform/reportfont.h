// The font of a report object: the value type the model stores and streams, and how it
// becomes a QFont for measuring and painting.
//
// TFont keeps the Windows version's properties. Height is in pixels at 96 dpi: negative is the
// character (em) height, positive the cell height including internal leading. Size (points) is
// derived from Height and never stored. Everything that lays text out measures through
// fontMetrics96(), a 96-dpi image device, so that a headless run, the screen and a PDF measure
// alike whatever the screen's dpi.
#pragma once

#include "classinfo.h"
#include "colors.h"
#include "quillglobal.h"

#include <QDebug>
#include <QFlags>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <functional>
#include <utility>

class QPaintDevice;

// Character sets (the Windows constants), as Charset holds them.
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int MAC_CHARSET = 77;
constexpr int SHIFTJIS_CHARSET = 128;
constexpr int HANGEUL_CHARSET = 129;
constexpr int JOHAB_CHARSET = 130;
constexpr int GB2312_CHARSET = 134;
constexpr int CHINESEBIG5_CHARSET = 136;
constexpr int GREEK_CHARSET = 161;
constexpr int TURKISH_CHARSET = 162;
constexpr int VIETNAMESE_CHARSET = 163;
constexpr int HEBREW_CHARSET = 177;
constexpr int ARABIC_CHARSET = 178;
constexpr int BALTIC_CHARSET = 186;
constexpr int RUSSIAN_CHARSET = 204;
constexpr int THAI_CHARSET = 222;
constexpr int EASTEUROPE_CHARSET = 238;
constexpr int OEM_CHARSET = 255;

// The charset type's name map (ANSI_CHARSET 0 ... OEM_CHARSET 255), used by the stream.
const IdentifierMap &charsetIdentifiers();

// Members of the Style set; the value is the member's bit in the stream's set mask.
enum TFontStyle : uint {
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8,
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

enum TFontPitch { fpDefault, fpVariable, fpFixed };

class QUILL_REPORTS_EXPORT TFont {
public:
    // Pixels per inch of every Height in the model.
    static constexpr int PixelsPerInch = 96;

    int Charset() const { return m_charset; }
    void SetCharset(int charset) { m_charset = charset; }
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }
    int Height() const { return m_height; }
    void SetHeight(int pixels) { m_height = pixels; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch pitch) { m_pitch = pitch; }
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style) { m_style = style; }

    // Points, derived from Height and rounded half away from zero: -11 -> 8, -13 -> 10,
    // -16 -> 12. A positive (cell) Height gives a negative Size, as in the Windows version.
    int Size() const;
    // Sets Height to -round(points * 96 / 72): 8 -> -11, 10 -> -13, 12 -> -16.
    void SetSize(int points);

    // The font to measure and paint with: pixel size from Height (so independent of any
    // device's dpi), the family resolved through the substitution table, no hinting so glyph
    // advances are the same on every device. A positive Height needs the font's metrics and
    // hence a QGuiApplication.
    QFont toQFont() const;
    // Name, Height (from the pixel size, or from the point size at 96 dpi) and Style of a
    // QFont; Color and Charset keep their defaults.
    static TFont fromQFont(const QFont &font);

    friend bool operator==(const TFont &a, const TFont &b) = default;

private:
    int m_charset = DEFAULT_CHARSET;
    TColor m_color = clWindowText;
    int m_height = -11;
    QString m_name = QStringLiteral("MS Sans Serif");
    TFontPitch m_pitch = fpDefault;
    TFontStyles m_style;
};

QDebug operator<<(QDebug debug, const TFont &font);

// The families tried, in order, for a font name of the Windows platform (one table for the
// whole program). A name without an entry is returned alone and left to fontconfig.
QStringList substituteFamilies(const QString &windowsFamily);

// A family name as a report file should hold it: fontconfig's foundry tag, which Qt adds where
// two foundries make the same family ("Nimbus Sans [urw]"), names a font no other machine
// has, so it is dropped. Qt finds the face by the plain name.
QString plainFamilyName(const QString &family);

// A 96-dpi paint device for measuring and text layout (QTextLayout, QFontMetricsF).
QPaintDevice *measuringDevice96();
QFontMetricsF fontMetrics96(const QFont &font);
QFontMetricsF fontMetrics96(const TFont &font);

// The stream rows of a font sub-object: <prefix>.Charset, .Color, .Height, .Name, .Pitch and
// .Style, in the framework's order. Charset, Color, Height and Style have no default, so a stored
// font always writes them; Name is written when not empty, Pitch when not fpDefault; Size is
// never stored. `font` is called with `const C &` and returns the font (e.g. `&TRepLabel::Font`);
// `setFont` is called with `C &` and the changed font (e.g. `&TRepLabel::SetFont`), once per
// property read. `stored` decides whether the font is written at all (a control whose
// ParentFont is true does not store its font); empty means always.
template <class C, class Get, class Set>
QList<PropertyInfo> fontProperties(const QString &prefix, Get font, Set setFont,
                                   std::function<bool(const C &)> stored = {})
{
    auto change = [font, setFont](C &object, auto &&edit) {
        TFont value = std::invoke(font, std::as_const(object));
        edit(value);
        std::invoke(setFont, object, value);
    };
    QList<PropertyInfo> rows{
        makeProperty<C, int>(
            prefix + QLatin1String(".Charset"), PropertyType::Integer,
            [font](const C &c) { return std::invoke(font, c).Charset(); },
            [change](C &c, int v) {
                change(c, [v](TFont &f) { f.SetCharset(qBound(0, v, 255)); });
            }),
        makeProperty<C, int>(
            prefix + QLatin1String(".Color"), PropertyType::Integer,
            [font](const C &c) { return std::invoke(font, c).Color(); },
            [change](C &c, int v) { change(c, [v](TFont &f) { f.SetColor(v); }); }),
        makeProperty<C, int>(
            prefix + QLatin1String(".Height"), PropertyType::Integer,
            [font](const C &c) { return std::invoke(font, c).Height(); },
            [change](C &c, int v) { change(c, [v](TFont &f) { f.SetHeight(v); }); }),
        makeProperty<C, QString>(
            prefix + QLatin1String(".Name"), PropertyType::String,
            [font](const C &c) { return std::invoke(font, c).Name(); },
            [change](C &c, const QString &v) { change(c, [&v](TFont &f) { f.SetName(v); }); }),
        makeProperty<C, int>(
            prefix + QLatin1String(".Pitch"), PropertyType::Enumeration,
            [font](const C &c) { return int(std::invoke(font, c).Pitch()); },
            [change](C &c, int v) {
                change(c, [v](TFont &f) { f.SetPitch(TFontPitch(qBound(0, v, int(fpFixed)))); });
            },
            QVariant(int(fpDefault))),
        makeProperty<C, uint>(
            prefix + QLatin1String(".Style"), PropertyType::Set,
            [font](const C &c) { return uint(std::invoke(font, c).Style().toInt()); },
            [change](C &c, uint v) {
                change(c, [v](TFont &f) { f.SetStyle(TFontStyles::fromInt(int(v & 0xF))); });
            }),
    };
    rows[0].identifiers = &charsetIdentifiers();
    rows[1].identifiers = &colorIdentifiers();
    rows[4].names = QStringList{QStringLiteral("fpDefault"), QStringLiteral("fpVariable"),
                                QStringLiteral("fpFixed")};
    rows[5].names = QStringList{QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")};
    if (stored) {
        for (PropertyInfo &row : rows)
            row.stored
                = [stored](const TComponent &c) { return stored(static_cast<const C &>(c)); };
    }
    return rows;
}
