// Registration of every class that a report file can create by name.
#pragma once

#include "quillglobal.h"

// Registers the report, band and label classes and the data-access classes with the class
// registry. Safe to call more than once.
QUILL_REPORTS_EXPORT void registerReportClasses();
