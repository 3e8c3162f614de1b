#include "registration.h"

#include "datasource.h"
#include "editor.h"
#include "repedit.h"
#include "replabel.h"

void registerReportClasses()
{
    ClassRegistry::registerClass(TReportEditor::staticClassInfo());
    ClassRegistry::registerClass(TRepEdit::staticClassInfo());
    ClassRegistry::registerClass(TRepLabel::staticClassInfo());
    ClassRegistry::registerClass(TDataSource::staticClassInfo());
}
