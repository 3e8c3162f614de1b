/*
 * Holds a label's look as widget state and paints it through LabelTextPainter, using a
 * LabelAppearance built anew at each paint event. Each setter stores one value and calls update().
 * AssignLabel copies a report label's look field by field and calls update() once at the end.
 * SetAngle keeps the cosine and sine in step with the angle.
 */
#include "printlabel.h"

#include "labelappearance.h"
#include "labeltextpainter.h"
#include "replabel.h"

#include <QPainter>

#include <cmath>

TPrintLabel::TPrintLabel(QWidget *parent) : QWidget(parent) { }

void TPrintLabel::SetAngle(int degrees)
{
    // An unchanged angle skips recomputing the cosine and sine and skips the repaint.
    if (degrees == FAngle)
        return;
    FAngle = degrees;
    // The cosine and sine are kept for painting; 90 degrees gives a cosine near 0 and a sine of 1.
    FCosAngle = std::cos(degrees * FRadPerDeg);
    FSinAngle = std::sin(degrees * FRadPerDeg);
    update();
}

void TPrintLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TPrintLabel::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TPrintLabel::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void TPrintLabel::SetAlignMent(TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TPrintLabel::SetFont(const TFont &font)
{
    m_font = font;
    update();
}

void TPrintLabel::AssignLabel(const TRepLabel &label)
{
    SetAngle(label.Angle());
    // Resizing sets the width() and height() that appearance() reports.
    resize(label.Width(), label.Height());
    m_color = label.Color();
    FShadowColor = label.ShadowColor;
    m_transparent = label.Transparent();
    m_alignment = label.AlignMent();
    m_font = label.Font();
    FText3D = label.Text3D;
    FXOffs = label.XOffs;
    FYOffs = label.YOffs;
    update();
}

LabelAppearance TPrintLabel::appearance() const
{
    LabelAppearance look;
    look.width = width();
    look.height = height();
    look.angle = FAngle;
    look.cosAngle = FCosAngle;
    look.sinAngle = FSinAngle;
    look.setFont(m_font);
    look.transparent = m_transparent;
    look.color = toQColor(m_color);
    look.alignment = m_alignment;
    look.text3D = FText3D;
    look.xOffs = FXOffs;
    look.yOffs = FYOffs;
    look.shadowColor = toQColor(FShadowColor);
    return look;
}

void TPrintLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    LabelTextPainter::paint(painter, appearance(), m_caption);
}
