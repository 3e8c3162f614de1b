/*
 * Linear scans over the report's bands: the label search keeps going after a match, the band
 * search stops at its first.
 */
#include "findbytag.h"

#include "editor.h"

TRepLabel *FindLabelByTag(const TReportEditor &report, int tag)
{
    // Overwritten on every match, so the last matching label is returned.
    TRepLabel *found = nullptr;
    for (const TRepEdit *band : report.Bands()) {
        for (TRepLabel *label : band->Labels()) {
            if (label->Tag() == tag)
                found = label;
        }
    }
    return found;
}

TRepEdit *FindBandByTag(const TReportEditor &report, int tag)
{
    for (TRepEdit *band : report.Bands()) {
        if (band->Tag() == tag)
            return band;
    }
    return nullptr;
}
