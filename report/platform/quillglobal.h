// QUILL_REPORTS_EXPORT marks what the shared library `Report` offers to applications.
//
// Every layer is compiled with hidden symbols, so a class or function without the mark stays
// inside the library. The mark goes on the public classes (and on the base classes whose
// vtables and type information an application needs for virtual calls, dynamic_cast and
// catching exceptions) and on the public free functions; see the API reference for the list.
#pragma once

#include <QtCore/qcompilerdetection.h>

#if defined(QUILL_REPORTS_BUILD)
#define QUILL_REPORTS_EXPORT Q_DECL_EXPORT
#else
#define QUILL_REPORTS_EXPORT Q_DECL_IMPORT
#endif
