// The programs' English translation, which shows the Windows version's misspelled texts
// corrected ("Justification" for "Justifycation"). The texts in the source stay as they were.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace QuillTranslation {

// Installs the translation on `application` for `locale` (the user's language from LANGUAGE,
// LC_ALL, LC_MESSAGES or LANG): the program's texts are English, so any language but C (or
// POSIX), which shows the texts exactly as written, gets the English corrections. Returns the
// translator, owned by the application, or nullptr when none was installed.
QTranslator *install(QCoreApplication &application, const QLocale &locale = QLocale::system());

} // namespace QuillTranslation
