// TRepLabel: one label of a band — a fixed text, a database field, a calculation, a system
// value or a picture.
//
// The label is owned by the report and is a child control of its band. Besides what it
// shows, it carries the running state of a calculation (sum slots, counter, last value) that
// the run resets and updates. On the design surface it paints its LCaption turned by Angle
// (LabelPainter); its band binds its mouse and key handlers and draws its selection handles.
#pragma once

#include "customcontrol.h"
#include "picture.h"
#include "quillglobal.h"

#include <array>
#include <functional>

// Kind of a label.
enum TTypes : quint8 {
    tyDBField = 0,
    tyCaption = 1,
    tyPicture = 2,
    tyCalculation = 3,
    tySystem = 4,
    tyDBPicture = 5,
};
// A set of TTypes in one byte; a label carries exactly one member.
using TType = quint8;
constexpr TType typeBit(TTypes kind)
{
    return TType(1u << kind);
}

// Extras of a calculation label.
enum TExtra : quint8 {
    eaSum = 0,
    eaCount = 1,
    eaRound = 2,
};
// A set of TExtra in one byte.
using FExtra = quint8;
constexpr FExtra extraBit(TExtra extra)
{
    return FExtra(1u << extra);
}

class QUILL_REPORTS_EXPORT TRepLabel : public TCustomControl {
public:
    // The size of a label before anything places or sizes it.
    static constexpr int DefaultWidth = 50;
    static constexpr int DefaultHeight = 20;
    static constexpr int SumSlots = 20;
    // The font family of a new label, as files written on Windows name it; fontconfig resolves
    // it to a metric-compatible face here.
    static constexpr char DefaultFontName[] = "Arial";

    // A label owned by `owner` (the report) and first placed in it as its parent control;
    // whoever creates it moves it onto a band.
    explicit TRepLabel(TComponent *owner = nullptr);
    ~TRepLabel() override;

    // The control's background in Color, then picture, background polygon, shadow and text.
    void Paint(QPainter &painter) override;

    // Stores Value in sum slot Index; throws std::out_of_range for a slot outside 0..19.
    void SetSum(int Index, long double Value);
    long double Sum(int Index) const;
    // Clears the calculation's running state: CalcStore, FCount and every sum slot.
    void ResetCalculation();

    int Angle() const { return m_angle; }
    // Recomputes the cosine and sine; repaints only when the angle changes.
    void SetAngle(int angle);
    double CosAngle() const { return FCosAngle; }
    double SinAngle() const { return FSinAngle; }

    TAlignment AlignMent() const { return m_alignment; }
    void SetAlignMent(TAlignment alignment);
    QString LCaption() const { return m_caption; }
    void SetLCaption(const QString &caption);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    const TPicture &Pic() const { return m_picture; }
    TPicture &Pic() { return m_picture; }

    bool isKind(TTypes kind) const { return FieldType & typeBit(kind); }
    bool hasExtra(TExtra extra) const { return CalcExtra & extraBit(extra); }

    // Opens the label's properties dialog. The designer binds the hook; unbound, nothing
    // happens (the report also runs where no designer exists).
    void DoRepLabelProps();
    static std::function<void(TRepLabel &)> &repLabelPropsHook();

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

    // Fields in the Windows version's declaration order.
    std::array<long double, SumSlots> FSums{};
    int FCount = 0;
    int PrintStart = 0;
    int PrintStop = 0;
    FExtra CalcExtra = 0;
    bool PrintZero = false;
    QString LineStyle;
    QString SSystem;
    bool Running = false;
    static constexpr double FRadPerDeg = 3.14159265358979323846 / 180.0;
    double FCosAngle = 1.0;
    double FSinAngle = 0.0;
    TType FieldType = 0;
    QString Table;
    QString FieldName;
    QString PicName;
    QString Format;
    QString Calc;
    double CalcStore = 0.0;
    bool Text3D = false;
    int XOffs = 0;
    int YOffs = 0;
    TColor ShadowColor = clBlack;

private:
    int m_angle = 0;
    TAlignment m_alignment = taLeftJustify;
    QString m_caption = QStringLiteral("Caption");
    bool m_transparent = true;
    TPicture m_picture;
};
