// TempStore: one label's output while its band is printed.
//
// Only Top, Left, Width, Height, Text and Tag reach the page store; angle, font, colour and
// alignment are taken again from the label (found by its Tag) when the page is drawn.
#pragma once

#include "colors.h"
#include "customcontrol.h"

#include <QString>

class TFont;

struct TempStore {
    qint32 Top = 0; // label Top + CurY
    qint32 Left = 0;
    qint32 Width = 0; // 200 for an unsupported calculated field
    qint32 Height = 0;
    qint32 Angle = 0;
    const TFont *Font = nullptr;
    QString Text;
    TColor Color = 0;
    TAlignment AlignMent = taLeftJustify;
    qint32 Tag = 0;
};
