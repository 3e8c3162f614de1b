/*
 * Installs the report editor's tables-dialog hook so that command calls OpenTables on the report.
 */
#include "datadialogbinding.h"

#include "editor.h"
#include "reporttablesform.h"

void bindDataDialogs()
{
    TReportEditor::tablesDialogHook() = [](TReportEditor &report) { OpenTables(report); };
}
