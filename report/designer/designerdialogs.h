// The designer's dialogs behind the report objects' commands: a label's properties command
// opens "Label Properties" and a band's opens "Panel Properties". The model only knows the
// hooks; the designer window binds them once before it shows a report.
#pragma once

void bindDesignerDialogs();
