/*
 * Converts a report label into the values needed to draw it and caches font measurements. setFont
 * converts the report font and keeps one QFontMetricsF for the 96-dpi device. textWidth reads that
 * object, and fitsWidth uses it to build a per-appearance table of Latin-1 advances on its first
 * call. fitsWidth then adds up those advances and shapes the text only when the estimate gives no
 * clear answer.
 */
#include "labelappearance.h"

#include "replabel.h"

#include <QtMath>

#include <cmath>

LabelAppearance LabelAppearance::fromLabel(const TRepLabel &label)
{
    LabelAppearance appearance;
    appearance.width = label.Width();
    appearance.height = label.Height();
    appearance.setAngle(label.Angle());
    appearance.setFont(label.Font());
    appearance.transparent = label.Transparent();
    appearance.color = toQColor(label.Color());
    appearance.alignment = label.AlignMent();
    appearance.text3D = label.Text3D;
    appearance.xOffs = label.XOffs;
    appearance.yOffs = label.YOffs;
    appearance.shadowColor = toQColor(label.ShadowColor);
    return appearance;
}

void LabelAppearance::setAngle(int degrees)
{
    angle = degrees;
    // Angle 0 takes exact values rather than computed ones, so unrotated labels carry no rounding
    // noise.
    cosAngle = degrees == 0 ? 1.0 : std::cos(degrees * TRepLabel::FRadPerDeg);
    sinAngle = degrees == 0 ? 0.0 : std::sin(degrees * TRepLabel::FRadPerDeg);
}

void LabelAppearance::setFont(const TFont &reportFont)
{
    font = reportFont.toQFont();
    fontColor = toQColor(reportFont.Color(), clWindowText);
    // Replaces any earlier measurement, so a font change also changes the widths returned later.
    metrics.emplace(fontMetrics96(font));
    ascent = metrics->ascent();
    // An ascent of 11.2 and a descent of 2.9 give 14.1, rounded up to 15.
    textHeight = qCeil(metrics->ascent() + metrics->descent());
}

int LabelAppearance::textWidth(QStringView text) const
{
    if (text.isEmpty())
        return 0;
    // The text is only read during the call: no copy.
    const QString view = QString::fromRawData(text.data(), text.size());
    return qCeil(metrics ? metrics->horizontalAdvance(view)
                         : fontMetrics96(font).horizontalAdvance(view));
}

bool LabelAppearance::fitsWidth(QStringView text, int width) const
{
    // Filled once on first use; the member is mutable so the const method can build it.
    if (m_latin1Advances.isEmpty()) {
        const QFontMetricsF &measure = metrics ? *metrics : fontMetrics96(font);
        m_latin1Advances.resize(256);
        for (int c = 0; c < 256; ++c)
            m_latin1Advances[c] = measure.horizontalAdvance(QChar(c));
    }
    qreal estimate = 0;
    for (const QChar c : text) {
        // Any character outside Latin-1 sends the whole text to exact measurement.
        if (c.unicode() >= 256)
            return textWidth(text) <= width;
        estimate += m_latin1Advances.at(c.unicode());
    }
    // Kerning and shaping move a Latin text's width by far less than this margin.
    constexpr qreal Slack = 1.05;
    constexpr qreal SlackPixels = 2;
    // With an estimate of 100 pixels, the text is accepted without shaping only when width is at
    // least 107 (100 × 1.05 + 2).
    if (estimate * Slack + SlackPixels <= width)
        return true;
    // Close or too-wide estimates are measured exactly, so the estimate alone never answers false.
    return textWidth(text) <= width;
}
