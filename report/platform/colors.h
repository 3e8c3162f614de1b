// Colours as the report model and its files keep them, and their conversion for painting.
//
// A TColor is a signed 32-bit value laid out 0x00BBGGRR (red in the low byte). Two families of
// special values exist besides plain colours:
//  - system colours: a flag in the top byte and a Windows system-colour index (0..30) in the
//    low byte. Older files use the flag 0x80000000, later framework versions 0xFF000000; both are
//    accepted everywhere, the constants below use the classic 0x80000000 base;
//  - clNone (no colour, painted as transparent) and clDefault (the control's own default).
// Conversion to QColor happens only at the painter; the model never holds a QColor.
#pragma once

#include <QColor>
#include <QtGlobal>

class IdentifierMap;

using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The classic system-colour flag; the later one is 0xFF000000.
constexpr TColor clSystemColor = TColor(0x80000000u);
constexpr TColor clLaterSystemColor = TColor(0xFF000000u);

constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

// The colour type's name map: what the stream writer uses to store a colour as an identifier
// and the reader to resolve one (case-insensitively). clLtGray and clDkGray are constants only,
// so their values are written as clSilver and clGray. Both system-colour bases map to the same
// name; a name always reads back as the classic base value.
const IdentifierMap &colorIdentifiers();

// True for 0x800000nn and 0xFF0000nn with nn a defined system-colour index (0..30).
bool isSystemColor(TColor color);

// The colour to paint with. System colours resolve to the fixed colours of the classic Windows
// scheme, never to the running desktop's, so that every run renders alike. clNone is
// transparent; clDefault stands for `defaultColor` (the caller's control default). A system
// colour with an index Windows does not define is black, as GetSysColor answers; any other
// value is read as 0x00BBGGRR, ignoring the top byte (palette flags).
QColor toQColor(TColor color, TColor defaultColor = clWindow);

// 0x00BBGGRR of an opaque colour; a fully transparent colour gives clNone. An invalid QColor
// gives clDefault.
TColor fromQColor(const QColor &color);
