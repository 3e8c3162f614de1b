/*
 * Renders stored pages as text. dumpPages numbers each page and passes its items and bands to
 * dumpPage, which writes the band lines and then one line per item, with texts quoted through
 * quoted().
 */
#include "pagedump.h"

#include "pagestore.h"

namespace {

QString quoted(QStringView text)
{
    QString result;
    result.reserve(text.size() + 2);
    result.append(u'"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            result.append(u"\\\"");
            break;
        case u'\\':
            result.append(u"\\\\");
            break;
        case u'\n':
            result.append(u"\\n");
            break;
        case u'\r':
            result.append(u"\\r");
            break;
        case u'\t':
            result.append(u"\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                result.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            else
                result.append(c);
        }
    }
    result.append(u'"');
    return result;
}

} // namespace

QString dumpPage(const TStore &items, const TPStore &bands)
{
    QString dump;
    for (int i = 0; i < bands.count(); ++i)
        dump += QStringLiteral("band tag=%1 top=%2\n").arg(bands.tag(i)).arg(bands.top(i));
    for (const TStore::Item &item : items) {
        const QString geometry = QStringLiteral("tag=%1 top=%2 left=%3 width=%4 height=%5")
                                     .arg(item.tag)
                                     .arg(item.top)
                                     .arg(item.left)
                                     .arg(item.width)
                                     .arg(item.height);
        if (item.picture) {
            // A picture item is described by its image size only, never by its pixels.
            const QImage picture = items.picture(item);
            const QString image = picture.isNull()
                ? QStringLiteral("null")
                : QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
            // The two-argument arg() fills both places in one pass, so a percent sign and digits
            // inside a text or geometry string are not substituted a second time.
            dump += QStringLiteral("picture %1 image=%2\n").arg(geometry, image);
        } else {
            dump += QStringLiteral("text %1 %2\n").arg(geometry, quoted(item.textString()));
        }
    }
    return dump;
}

QString dumpPages(const PageStore &pages)
{
    QString dump;
    for (int page = 0; page < pages.pageCount(); ++page) {
        dump += QStringLiteral("page %1\n").arg(page + 1);
        dump += dumpPage(pages.items(page), pages.bands(page));
    }
    return dump;
}
