/*
 * Registers the report editor, band and label classes with the class registry, then passes on to
 * the data-access registration.
 */
#include "registration.h"

#include "dataaccessregistration.h"
#include "datasource.h"
#include "editor.h"
#include "repedit.h"
#include "replabel.h"

void registerReportClasses()
{
    ClassRegistry::registerClass(TReportEditor::staticClassInfo());
    ClassRegistry::registerClass(TRepEdit::staticClassInfo());
    ClassRegistry::registerClass(TRepLabel::staticClassInfo());
    registerDataAccessClasses();
}
