// Registration of every class that a report file can create by name.
#pragma once

// Registers the report, band and label classes and the data-access classes with the class
// registry. Safe to call more than once.
void registerReportClasses();
