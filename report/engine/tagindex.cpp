/*
 * Builds both Tag lookups in one pass over the report's bands and each band's labels.
 */
#include "tagindex.h"

#include "editor.h"

TagIndex::TagIndex(const TReportEditor &report)
{
    for (TRepEdit *band : report.Bands()) {
        if (!m_bands.contains(band->Tag()))
            m_bands.insert(band->Tag(), band);
        for (TRepLabel *label : band->Labels())
            m_labels.insert(label->Tag(), label);
    }
}
