#include "quilltranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace QuillTranslation {

namespace {

bool asWritten(const QLocale &locale)
{
    const QStringList languages = locale.uiLanguages();
    return languages.isEmpty() || languages.first() == QLatin1String("C")
        || languages.first() == QLatin1String("POSIX");
}

} // namespace

QTranslator *install(QCoreApplication &application, const QLocale &locale)
{
    if (asWritten(locale))
        return nullptr;
    auto *translator = new QTranslator(&application);
    // A translation of the user's own language first, should one ever be added; the English
    // one for every other language.
    if (!translator->load(locale, QStringLiteral("quill"), QStringLiteral("_"),
                          QStringLiteral(":/i18n"))
        && !translator->load(QStringLiteral(":/i18n/quill_en.qm"))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace QuillTranslation
