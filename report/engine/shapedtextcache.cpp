/*
 * Finds the glyphs of a label text in two ways and hands back one Shape. shape() first tries
 * compose(), which builds a single glyph run from per-character glyphs that FontGlyphs caches per
 * label, checking each neighbouring pair once with layOut(). When a character or pair is not
 * plain, the text is shaped whole by layOut() and kept in a hash keyed by label address and text,
 * emptied when full. The composed result lives in one reused member, so every returned pointer
 * holds only until the next call.
 */
#include "shapedtextcache.h"

#include "labelappearance.h"

#include <QFont>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

QList<QGlyphRun> ShapedTextCache::layOut(const QFont &font, QStringView text)
{
    QTextLayout layout(text.toString(), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    // The layout puts the baseline at the line's ascent; drawing starts on the baseline.
    const qreal baseline = line.ascent();
    // Shifting by the ascent makes positions baseline-relative: with ascent 12, a glyph laid out
    // at y 12 ends at y 0.
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.ry() -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

// Keyed by the label's address; the font is copied only on first use. The shared_ptr keeps each
// FontGlyphs at a fixed address while the hash grows, so the returned reference survives later
// inserts.
ShapedTextCache::FontGlyphs &ShapedTextCache::fontGlyphs(const LabelAppearance &label)
{
    auto found = m_fonts.find(&label);
    if (found == m_fonts.end()) {
        auto glyphs = std::make_shared<FontGlyphs>();
        glyphs->font = label.font;
        found = m_fonts.insert(&label, std::move(glyphs));
    }
    return **found;
}

const ShapedTextCache::Glyph &ShapedTextCache::glyph(FontGlyphs &glyphs, char16_t c)
{
    Glyph &entry = glyphs.glyphs[c];
    if (entry.state != Glyph::State::Unknown)
        return entry;
    // Marked NotSimple before any check, so every early return leaves that verdict cached and the
    // character is never laid out again.
    entry.state = Glyph::State::NotSimple;
    const QList<QGlyphRun> runs = layOut(glyphs.font, QStringView(&c, 1));
    // One glyph of the font's own face; a character drawn from a fallback face, or as
    // several glyphs, goes the whole-text way.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
        return entry;
    const QGlyphRun &run = runs.first();
    // The first usable character fixes the face; a character from another face cannot share the
    // single raw font of a composed run.
    if (!glyphs.rawFont.isValid())
        glyphs.rawFont = run.rawFont();
    else if (!(run.rawFont() == glyphs.rawFont))
        return entry;
    entry.index = run.glyphIndexes().first();
    entry.advance = glyphs.rawFont.advancesForGlyphIndexes(run.glyphIndexes()).first().x();
    // A glyph that sits off the origin even alone cannot be placed by advances only.
    if (run.positions().first() != QPointF(0, 0))
        return entry;
    entry.state = Glyph::State::Simple;
    return entry;
}

bool ShapedTextCache::isPlainPair(FontGlyphs &glyphs, char16_t first, char16_t second)
{
    // Both characters are below 256, as compose() only passes Latin-1: 'A' (65) then 'V' (86) is
    // entry 65*256+86 = 16726.
    Pair &pair = glyphs.pairs[size_t(first) * 256 + second];
    if (pair == Pair::Unknown) {
        const char16_t both[2] = {first, second};
        const QList<QGlyphRun> runs = layOut(glyphs.font, QStringView(both, 2));
        // Both glyphs are already Simple: compose() checked the first on the previous character
        // and the second just before this call.
        const Glyph &a = glyphs.glyphs[first];
        const Glyph &b = glyphs.glyphs[second];
        // Kerns unless the pair's layout matches the glyphs set side by side exactly, e.g. with
        // 'A' advancing 8 the second glyph must sit at (8, 0).
        pair = Pair::Kerns;
        if (runs.size() == 1 && runs.first().rawFont() == glyphs.rawFont) {
            const QList<quint32> indexes = runs.first().glyphIndexes();
            const QList<QPointF> positions = runs.first().positions();
            if (indexes == QList<quint32>{a.index, b.index} && positions.first() == QPointF(0, 0)
                && positions.at(1) == QPointF(a.advance, 0))
                pair = Pair::Plain;
        }
    }
    return pair == Pair::Plain;
}

bool ShapedTextCache::compose(FontGlyphs &glyphs, QStringView text)
{
    m_indexes.resize(text.size());
    m_positions.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Control characters and the soft hyphen behave by their context.
        if (c >= 256 || c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad)
            return false;
        const Glyph &g = glyph(glyphs, c);
        if (g.state != Glyph::State::Simple)
            return false;
        if (i > 0 && !isPlainPair(glyphs, text.at(i - 1).unicode(), c))
            return false;
        // Positions are running sums of advances: advances 7.5 and 6.25 put the third glyph at
        // 13.75.
        m_indexes[i] = g.index;
        m_positions[i] = QPointF(x, 0);
        x += g.advance;
    }
    // One run is reused for every composed text, which is why a composed Shape is valid only until
    // the next call.
    if (m_composed.runs.isEmpty())
        m_composed.runs.append(QGlyphRun());
    QGlyphRun &run = m_composed.runs.first();
    run.setRawFont(glyphs.rawFont);
    run.setGlyphIndexes(m_indexes);
    run.setPositions(m_positions);
    // Rounded up to whole pixels: 13.75 gives 14.
    m_composed.width = qCeil(x);
    return true;
}

const ShapedTextCache::Shape *ShapedTextCache::shape(const LabelAppearance &label, QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    FontGlyphs &glyphs = fontGlyphs(label);
    if (compose(glyphs, text)) {
        ++m_statistics.composed;
        return &m_composed;
    }
    // Control characters below 0x20 already failed composing; here they and the line or paragraph
    // separators keep the text out of the whole-text cache too.
    const bool oneLine = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (!oneLine)
        return nullptr;
    TextKey key{&label, text.toString()};
    auto found = m_texts.constFind(key);
    if (found != m_texts.cend()) {
        ++m_statistics.cached;
        return &*found;
    }
    ++m_statistics.shaped;
    // A full cache is emptied at once rather than trimmed; earlier returned pointers are gone
    // then.
    if (m_texts.size() >= m_capacity)
        m_texts.clear();
    // The width comes from the label's own measure, not from the glyph runs.
    return &*m_texts.insert(std::move(key), Shape{layOut(label.font, text), label.textWidth(text)});
}
