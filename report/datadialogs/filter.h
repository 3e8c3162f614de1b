// TFilter: the non-visual component through which other parts start the filter wizard on a
// dataset, keeping the named filters in the file SaveAs ("Filter.flt" by default; a name
// without a directory lies in the current directory).
#pragma once

#include "component.h"
#include "quillglobal.h"

class TDataSet;

class QUILL_REPORTS_EXPORT TFilter : public TComponent {
public:
    explicit TFilter(TComponent *owner = nullptr);

    QString SaveAs() const { return m_saveAs; }
    void SetSaveAs(const QString &fileName) { m_saveAs = fileName; }
    // The dataset to filter (a dataset, despite the name).
    TDataSet *DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSet *dataSet) { m_dataSource = dataSet; }

    // Runs the filter wizard on DataSource with SaveAs.
    void ExecuteFilter();

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

private:
    QString m_saveAs = QStringLiteral("Filter.flt");
    TDataSet *m_dataSource = nullptr;
};
