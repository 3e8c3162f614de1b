// TPrintLabel: a printed text label as a widget, for a window that shows a stored page with one
// control per item. It paints exactly as the page painter paints a text item
// (LabelTextPainter); headless output never needs it.
//
// Unlike a plain label it never sizes itself to its text.
#pragma once

#include "customcontrol.h"

#include <QWidget>

class TRepLabel;
struct LabelAppearance;

class TPrintLabel : public QWidget {
public:
    explicit TPrintLabel(QWidget *parent = nullptr);

    // Sets FAngle, FCosAngle and FSinAngle and repaints; nothing happens when the angle is
    // unchanged.
    void SetAngle(int degrees);
    int Angle() const { return FAngle; }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TAlignment AlignMent() const { return m_alignment; }
    void SetAlignMent(TAlignment alignment);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);

    // Takes from the report's label what a printed label shows besides its text: Angle
    // (through SetAngle), Width, Height, Color, ShadowColor, Transparent, AlignMent, Font,
    // Text3D, XOffs and YOffs.
    void AssignLabel(const TRepLabel &label);

    // What paints: the fields above as the page painter's description of a label.
    LabelAppearance appearance() const;

    // Fields in the original's declaration order; changing the public ones directly needs an
    // update() to show.
    int FAngle = 0;
    static constexpr double FRadPerDeg = 3.14159265358979323846 / 180.0;
    double FCosAngle = 1.0;
    double FSinAngle = 0.0;
    bool FText3D = false;
    int FXOffs = 0;
    int FYOffs = 0;
    TColor FShadowColor = clBlack;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    TColor m_color = clWhite; // the page canvas's colour, as a label inherits it
    bool m_transparent = false;
    TAlignment m_alignment = taLeftJustify;
    TFont m_font;
};
