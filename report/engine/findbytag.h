// Finding a report's label or band by the Tag a stored page recorded.
//
// Labels are looked for among every band's child controls, bands in child order and labels in
// child order, and the last match wins; bands are the report's bands in child order, and the
// first match wins. These are the lookups of one item; TagIndex answers the same questions in
// constant time for a whole page.
#pragma once

class TRepEdit;
class TRepLabel;
class TReportEditor;

// nullptr when no label has that Tag.
TRepLabel *FindLabelByTag(const TReportEditor &report, int tag);
// nullptr when no band has that Tag.
TRepEdit *FindBandByTag(const TReportEditor &report, int tag);
