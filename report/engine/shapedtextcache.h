// ShapedTextCache: the glyphs of label texts, shaped once and drawn many times.
//
// Shaping (finding glyphs, their positions, kerning and ligatures) costs about as much as
// writing the text into a PDF, and a report prints the same texts over and over: dates, ship-via
// names, company names, the digits of amounts. So a text is shaped once per font and kept as
// glyph runs (QGlyphRun: glyph indexes and positions), which the painter draws as they are; a
// PDF still gets real text in the same embedded fonts.
//
// Two ways lead to the glyphs of a text:
//   - whole texts: a bounded cache of recently drawn texts per font, shaped by QTextLayout
//     exactly as QPainter::drawText shapes them; when it is full it starts again empty;
//   - composed texts: a Latin-1 text whose neighbouring characters neither kern nor join is
//     the glyphs of its characters side by side. Each character is shaped once per font, and
//     each pair of neighbours once to find out whether it kerns or joins (then the text takes
//     the first way). Amounts and dates, which rarely repeat as a whole, are drawn this way.
// Both give the glyph positions QPainter::drawText would use, to 1/64 pixel.
//
// Positions are relative to the start of the baseline. One cache serves one thread.
#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QFont;
struct LabelAppearance;

class ShapedTextCache {
public:
    // Whole texts kept before the cache starts again.
    static constexpr int DefaultCapacity = 16384;

    explicit ShapedTextCache(int capacity = DefaultCapacity) : m_capacity(capacity) { }
    ShapedTextCache(const ShapedTextCache &) = delete;
    ShapedTextCache &operator=(const ShapedTextCache &) = delete;

    struct Shape {
        QList<QGlyphRun> runs;
        int width = 0; // the advance width in whole pixels, as LabelAppearance::textWidth
    };
    // The glyphs of `text` in the label's font; null for a text the cache leaves to QPainter
    // (empty, or with a line break, tab or other control character, which a single laid-out
    // line would not show as QPainter::drawText does). The label is the key of its font: it
    // must stay where it is and keep its font while the cache is used. Valid until the next
    // call.
    const Shape *shape(const LabelAppearance &label, QStringView text);

    // Counters for benchmarks: texts composed, found whole, shaped whole.
    struct Statistics {
        qint64 composed = 0;
        qint64 cached = 0;
        qint64 shaped = 0;
    };
    const Statistics &statistics() const { return m_statistics; }

    // `text` laid out on one line in `font` as QPainter::drawText lays it out, with positions
    // from the start of the baseline.
    static QList<QGlyphRun> layOut(const QFont &font, QStringView text);

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        enum class State : quint8 { Unknown, Simple, NotSimple } state = State::Unknown;
    };
    enum class Pair : quint8 { Unknown, Plain, Kerns };
    // What is known of the Latin-1 characters of one font.
    struct FontGlyphs {
        QFont font;
        QRawFont rawFont; // the face the characters come from; null until the first
        std::array<Glyph, 256> glyphs{};
        std::vector<Pair> pairs = std::vector<Pair>(256 * 256, Pair::Unknown);
    };
    struct TextKey {
        const void *font;
        QString text;
        bool operator==(const TextKey &other) const
        {
            return font == other.font && text == other.text;
        }
        friend size_t qHash(const TextKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.text);
        }
    };

    FontGlyphs &fontGlyphs(const LabelAppearance &label);
    bool compose(FontGlyphs &glyphs, QStringView text);
    const Glyph &glyph(FontGlyphs &glyphs, char16_t c);
    bool isPlainPair(FontGlyphs &glyphs, char16_t first, char16_t second);

    int m_capacity;
    QHash<const void *, std::shared_ptr<FontGlyphs>> m_fonts;
    QHash<TextKey, Shape> m_texts;
    Shape m_composed; // one run, reused
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
    Statistics m_statistics;
};
