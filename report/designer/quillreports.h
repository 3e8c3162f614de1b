// TQuillReports: the non-visual component through which an application opens the designer,
// on a new report (NewReport) or on a report file (LoadReport). The designer's Print and
// Preview commands run through the preview component given as Preview.
#pragma once

#include "component.h"
#include "quillglobal.h"

#include <QString>

class TQuillPreview;

class QUILL_REPORTS_EXPORT TQuillReports : public TComponent {
public:
    explicit TQuillReports(TComponent *owner = nullptr);
    ~TQuillReports() override;

    TQuillPreview *Preview() const { return m_preview; }
    void SetPreview(TQuillPreview *preview) { m_preview = preview; }

    // Opens the designer on FileName and returns when it has closed. Works without a preview
    // component; the designer's preview command then does nothing.
    void LoadReport(const QString &FileName);
    // Opens the designer on a new report and returns when it has closed; without a preview
    // component shows "Preview component needed" and opens nothing.
    void NewReport();

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

private:
    TQuillPreview *m_preview = nullptr;
};

// Registers every creatable class of the package, the reports component included. Safe to
// call more than once.
QUILL_REPORTS_EXPORT void registerDesignerClasses();
