// Registration of the package's components, so that every one of them is creatable by name:
// the preview component, the report, the statement evaluator and the filter component, with
// everything a report file can hold. Also binds the report's preview command (DoPreview) to
// the preview component.
#pragma once

#include "quillglobal.h"

// Safe to call more than once.
QUILL_REPORTS_EXPORT void registerComponentClasses();
