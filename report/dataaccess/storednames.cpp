/*
 * Resolves a wanted name against the stored names. An exact spelling wins outright; otherwise each
 * distinct case-insensitive match is collected, and only a single one counts as found. listed
 * quotes the candidates for error messages.
 */
#include "storednames.h"

StoredNameMatch StoredNames::find(const QStringList &stored, const QString &wanted)
{
    StoredNameMatch match;
    if (stored.contains(wanted)) {
        match.name = wanted;
        return match;
    }
    for (const QString &name : stored) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0 && !match.candidates.contains(name))
            match.candidates.append(name);
    }
    if (match.candidates.size() == 1)
        match.name = match.candidates.first();
    return match;
}

QString StoredNames::listed(const QStringList &candidates)
{
    QStringList quoted;
    for (const QString &name : candidates)
        quoted << u'\'' + name + u'\'';
    return quoted.join(QStringLiteral(", "));
}
