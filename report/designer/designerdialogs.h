// The designer's dialogs behind the report objects' commands: a label's properties command
// opens "Label Properties" (whose "Calculation" button opens "Build Formula"), a band's opens
// "Panel Properties" and the report's tables command opens "Report Tables". The model only knows
// the hooks; the designer window binds them once before it shows a report.
#pragma once

void bindDesignerDialogs();
