// Binds the report's "Report Tables" command (TReportEditor::tablesDialogHook) to OpenTables.
// The designer calls this once, with its other dialog bindings, before it shows a report.
#pragma once

void bindDataDialogs();
