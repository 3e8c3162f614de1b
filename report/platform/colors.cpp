// Colour name map and the TColor <-> QColor conversion.
#include "colors.h"

#include "classinfo.h"

#include <array>

namespace {

constexpr int systemColorCount = 31;

// The "Windows Standard" scheme of the classic desktop, by system-colour index, as 0xRRGGBB.
// Index 25 is unused by Windows; it gets the button face like its neighbours.
constexpr std::array<QRgb, systemColorCount> classicSystemColors = {
    0xC0C0C0, // 0 clScrollBar
    0x008080, // 1 clBackground
    0x000080, // 2 clActiveCaption
    0x808080, // 3 clInactiveCaption
    0xC0C0C0, // 4 clMenu
    0xFFFFFF, // 5 clWindow
    0x000000, // 6 clWindowFrame
    0x000000, // 7 clMenuText
    0x000000, // 8 clWindowText
    0xFFFFFF, // 9 clCaptionText
    0xC0C0C0, // 10 clActiveBorder
    0xC0C0C0, // 11 clInactiveBorder
    0x808080, // 12 clAppWorkSpace
    0x000080, // 13 clHighlight
    0xFFFFFF, // 14 clHighlightText
    0xC0C0C0, // 15 clBtnFace
    0x808080, // 16 clBtnShadow
    0x808080, // 17 clGrayText
    0x000000, // 18 clBtnText
    0xC0C0C0, // 19 clInactiveCaptionText
    0xFFFFFF, // 20 clBtnHighlight
    0x000000, // 21 cl3DDkShadow
    0xC0C0C0, // 22 cl3DLight
    0x000000, // 23 clInfoText
    0xFFFFE1, // 24 clInfoBk
    0xC0C0C0, // 25 (unused)
    0x000080, // 26 clHotLight
    0x1084D0, // 27 clGradientActiveCaption
    0xB5B5B5, // 28 clGradientInactiveCaption
    0x000080, // 29 clMenuHighlight
    0xC0C0C0, // 30 clMenuBar
};

int systemColorIndex(TColor color)
{
    const quint32 bits = quint32(color);
    const quint32 flag = bits & 0xFF000000u;
    const quint32 index = bits & 0x00FFFFFFu;
    if ((flag != 0x80000000u && flag != 0xFF000000u) || index >= systemColorCount)
        return -1;
    return int(index);
}

} // namespace

const IdentifierMap &colorIdentifiers()
{
    // Later-base system colours follow the classic ones under the same names: looking a value
    // up finds the name for either base, looking a name up finds the classic value first.
    static const IdentifierMap map{
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen},
        {"clSkyBlue", clSkyBlue},
        {"clCream", clCream},
        {"clMedGray", clMedGray},
        {"clActiveBorder", clActiveBorder},
        {"clActiveCaption", clActiveCaption},
        {"clAppWorkSpace", clAppWorkSpace},
        {"clBackground", clBackground},
        {"clBtnFace", clBtnFace},
        {"clBtnHighlight", clBtnHighlight},
        {"clBtnShadow", clBtnShadow},
        {"clBtnText", clBtnText},
        {"clCaptionText", clCaptionText},
        {"clDefault", clDefault},
        {"clGradientActiveCaption", clGradientActiveCaption},
        {"clGradientInactiveCaption", clGradientInactiveCaption},
        {"clGrayText", clGrayText},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clHotLight", clHotLight},
        {"clInactiveBorder", clInactiveBorder},
        {"clInactiveCaption", clInactiveCaption},
        {"clInactiveCaptionText", clInactiveCaptionText},
        {"clInfoBk", clInfoBk},
        {"clInfoText", clInfoText},
        {"clMenu", clMenu},
        {"clMenuBar", clMenuBar},
        {"clMenuHighlight", clMenuHighlight},
        {"clMenuText", clMenuText},
        {"clNone", clNone},
        {"clScrollBar", clScrollBar},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
        {"clWindow", clWindow},
        {"clWindowFrame", clWindowFrame},
        {"clWindowText", clWindowText},
        // The same system colours with the later base.
        {"clActiveBorder", clLaterSystemColor | 10},
        {"clActiveCaption", clLaterSystemColor | 2},
        {"clAppWorkSpace", clLaterSystemColor | 12},
        {"clBackground", clLaterSystemColor | 1},
        {"clBtnFace", clLaterSystemColor | 15},
        {"clBtnHighlight", clLaterSystemColor | 20},
        {"clBtnShadow", clLaterSystemColor | 16},
        {"clBtnText", clLaterSystemColor | 18},
        {"clCaptionText", clLaterSystemColor | 9},
        {"clGradientActiveCaption", clLaterSystemColor | 27},
        {"clGradientInactiveCaption", clLaterSystemColor | 28},
        {"clGrayText", clLaterSystemColor | 17},
        {"clHighlight", clLaterSystemColor | 13},
        {"clHighlightText", clLaterSystemColor | 14},
        {"clHotLight", clLaterSystemColor | 26},
        {"clInactiveBorder", clLaterSystemColor | 11},
        {"clInactiveCaption", clLaterSystemColor | 3},
        {"clInactiveCaptionText", clLaterSystemColor | 19},
        {"clInfoBk", clLaterSystemColor | 24},
        {"clInfoText", clLaterSystemColor | 23},
        {"clMenu", clLaterSystemColor | 4},
        {"clMenuBar", clLaterSystemColor | 30},
        {"clMenuHighlight", clLaterSystemColor | 29},
        {"clMenuText", clLaterSystemColor | 7},
        {"clScrollBar", clLaterSystemColor | 0},
        {"cl3DDkShadow", clLaterSystemColor | 21},
        {"cl3DLight", clLaterSystemColor | 22},
        {"clWindow", clLaterSystemColor | 5},
        {"clWindowFrame", clLaterSystemColor | 6},
        {"clWindowText", clLaterSystemColor | 8},
    };
    return map;
}

bool isSystemColor(TColor color)
{
    return systemColorIndex(color) >= 0;
}

QColor toQColor(TColor color, TColor defaultColor)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return defaultColor == clDefault ? toQColor(clWindow) : toQColor(defaultColor);
    const int index = systemColorIndex(color);
    if (index >= 0)
        return QColor(QRgb(classicSystemColors[index]));
    // GetSysColor answers black for an index it does not know; so do we.
    if (quint32(color) & 0x80000000u)
        return QColor(Qt::black);
    const quint32 bits = quint32(color);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor fromQColor(const QColor &color)
{
    if (!color.isValid())
        return clDefault;
    if (color.alpha() == 0)
        return clNone;
    const QRgb rgb = color.rgb();
    return TColor(quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16));
}
