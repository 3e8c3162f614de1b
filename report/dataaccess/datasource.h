// TDataSource: the link between a dataset and whoever follows it (a detail table's master
// source, the report's data-source list). A disabled source unlinks the tables that follow it:
// they then hold all their rows.
#pragma once

#include "component.h"
#include "quillglobal.h"

class TDataSet;

class QUILL_REPORTS_EXPORT TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent *owner = nullptr);
    ~TDataSource() override;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Clears every data source's reference to a dataset that is going away.
    static void detachDataSet(TDataSet *dataSet);

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

private:
    TDataSet *m_dataSet = nullptr;
    bool m_enabled = true;
};
