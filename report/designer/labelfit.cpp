/*
 * Sizes a label to its caption's width in its own font, never below minimumWidth. Inside a band,
 * the width is capped at the room right of the label's left edge, but is at least 1.
 */
#include "labelfit.h"

#include "labelpainter.h"
#include "repedit.h"
#include "replabel.h"

#include <algorithm>

void LabelFit::fitWidthToCaption(TRepLabel &label, int minimumWidth)
{
    const int captionWidth
        = LabelPainter::textSize(label.Font().toQFont(), label.LCaption()).width();
    int width = std::max(captionWidth, minimumWidth);
    if (const TCustomControl *band = label.Parent())
        width = std::max(1, std::min(width, band->Width() - label.Left()));
    label.SetBounds(label.Left(), label.Top(), width, label.Height());
}
