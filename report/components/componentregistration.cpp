/*
 * Registers the report classes and the preview, statement-evaluator and filter classes by name,
 * then points the report's preview hook at TQuillPreview::Preview.
 */
#include "componentregistration.h"

#include "classinfo.h"
#include "editor.h"
#include "filter.h"
#include "ifparser.h"
#include "quillpreview.h"
#include "registration.h"

void registerComponentClasses()
{
    registerReportClasses();
    ClassRegistry::registerClass(TQuillPreview::staticClassInfo());
    ClassRegistry::registerClass(TIfParser::staticClassInfo());
    ClassRegistry::registerClass(TFilter::staticClassInfo());
    TReportEditor::previewHook() = [](TComponent &preview, const QString &MasterName,
                                      TReportEditor &Report, bool PrintOnly) {
        // If the component handed to the hook is not a TQuillPreview, the hook does nothing.
        if (auto *quillPreview = dynamic_cast<TQuillPreview *>(&preview))
            quillPreview->Preview(MasterName, Report, PrintOnly);
    };
}
