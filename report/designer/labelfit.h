// How wide a label must be to show its caption: new labels start that wide, so that nothing
// is clipped when they are placed, and Quick Format's "Size to Fit" applies it to a selection.
#pragma once

class TRepLabel;

namespace LabelFit {

// The width of the label's caption in its font, measured as the report lays it out, but not
// less than `minimumWidth` and not past its band's right edge. The label's Left, Top and Height
// stay.
void fitWidthToCaption(TRepLabel &label, int minimumWidth);

} // namespace LabelFit
