// FindLabelByTag and FindBandByTag: the plain lookups of one stored item's label and band by the
// Tag the page recorded, kept as the oracle that TagIndex is tested against.
//
// Labels are looked for among every band's child controls, bands in child order and labels in
// child order, and the last match wins; bands are the report's bands in child order, and the
// first match wins. nullptr when nothing has the Tag.
#pragma once

#include "editor.h"

inline TRepLabel *FindLabelByTag(const TReportEditor &report, int tag)
{
    TRepLabel *found = nullptr;
    for (const TRepEdit *band : report.Bands()) {
        for (TRepLabel *label : band->Labels()) {
            if (label->Tag() == tag)
                found = label;
        }
    }
    return found;
}

inline TRepEdit *FindBandByTag(const TReportEditor &report, int tag)
{
    for (TRepEdit *band : report.Bands()) {
        if (band->Tag() == tag)
            return band;
    }
    return nullptr;
}
