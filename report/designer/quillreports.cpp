/*
 * Implements the reports component. LoadReport and NewReport pass the stored preview pointer, with
 * this component as owner, to the designer's entry points. staticClassInfo describes the class to
 * the class registry, with its Preview reference and its factory.
 */
#include "quillreports.h"

#include "classinfo.h"
#include "componentregistration.h"
#include "prompts.h"
#include "quillpreview.h"
#include "repform.h"

#include <QCoreApplication>

TQuillReports::TQuillReports(TComponent *owner) : TComponent(owner) { }

// The preview is only referred to here, never deleted.
TQuillReports::~TQuillReports()
{
    m_preview = nullptr;
}

void TQuillReports::LoadReport(const QString &FileName)
{
    LoadReportFromFile(FileName, m_preview, this);
}

void TQuillReports::NewReport()
{
    if (m_preview)
        NewReportCreate(m_preview, this);
    else
        Prompts::instance().ShowMessage(
            QCoreApplication::translate("TQuillReports", "Preview component needed"));
}

const ClassInfo &TQuillReports::staticClassInfo()
{
    // Built once on first use and shared by every instance through classInfo().
    static const ClassInfo info{
        QStringLiteral("TQuillReports"),
        &componentClassInfo(),
        {makeReference<TQuillReports>(
            QStringLiteral("Preview"),
            [](const TQuillReports &reports) -> TComponent * { return reports.Preview(); },
            [](TQuillReports &reports, TComponent *preview) {
                // A component that is not a TQuillPreview sets the preview to null.
                reports.SetPreview(dynamic_cast<TQuillPreview *>(preview));
            })},
        [](TComponent *owner) -> TComponent * { return new TQuillReports(owner); },
    };
    return info;
}

void registerDesignerClasses()
{
    // The base component classes are registered before this class.
    registerComponentClasses();
    ClassRegistry::registerClass(TQuillReports::staticClassInfo());
}
