// TagIndex: a report's labels and bands by the Tags that stored pages record, answered from two
// hashes built once from the report. Among labels with the same Tag the last in child order
// wins (bands in child order, then their labels); among bands the first.
//
// The index holds plain pointers into the report: the report must not change while the index
// is used, which is the rule for a report whose pages are shown anyway.
#pragma once

#include <QHash>

class TRepEdit;
class TRepLabel;
class TReportEditor;

class TagIndex {
public:
    explicit TagIndex(const TReportEditor &report);

    // nullptr when no label or band has that Tag.
    TRepLabel *label(int tag) const { return m_labels.value(tag); }
    TRepEdit *band(int tag) const { return m_bands.value(tag); }

    const QHash<int, TRepLabel *> &labels() const { return m_labels; }
    const QHash<int, TRepEdit *> &bands() const { return m_bands; }

private:
    QHash<int, TRepLabel *> m_labels;
    QHash<int, TRepEdit *> m_bands;
};
