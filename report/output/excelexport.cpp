/*
 * Builds a worksheet from stored pages and translates the report's number and date patterns into
 * Excel number formats. sheetOf feeds each page in the range through one SheetRows shaper, which
 * keeps state across pages, and then adds the header count and the footer. excelNumberFormat
 * passes digit placeholders and separators through and escapes or quotes everything else.
 * excelDateFormat first expands the named formats from FormatSettings, then maps the report's date
 * and time letters onto Excel's. write hands the pages to an XlsxPageWriter.
 */
#include "excelexport.h"

#include "formatsettings.h"
#include "pagestore.h"
#include "pagewriter.h"
#include "sheetrows.h"
#include "xlsxpagewriter.h"

#include <QStringList>

namespace {

// Text between quotes as Excel quotes it.
QString quoted(const QString &literal)
{
    QString escaped = literal;
    // A quote inside the literal is backslash-escaped, so a"b becomes "a\"b".
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// Reads a quoted literal starting at `i` ('...' or "..."); returns the index after it.
qsizetype readQuoted(const QString &pattern, qsizetype i, QString *literal)
{
    const QChar quote = pattern.at(i);
    const qsizetype end = pattern.indexOf(quote, i + 1);
    const qsizetype stop = end < 0 ? pattern.size() : end;
    *literal = pattern.mid(i + 1, stop - i - 1);
    // An unterminated quote takes the rest of the pattern: at index 0 of "'kg", the literal is
    // "kg" and 3 is returned.
    return end < 0 ? pattern.size() : end + 1;
}

QString escapedLiteral(QChar c)
{
    // These characters are shown as they are in Excel formats; any other is backslash-escaped, so
    // "x" becomes "\x".
    if (c == u' ' || c == u'-' || c == u'/' || c == u':' || c == u'(' || c == u')')
        return QString(c);
    return QStringLiteral("\\") + c;
}

} // namespace

namespace ExcelExport {

Sheet sheetOf(const TReportEditor &report, const PageStore &pages, PageRange range)
{
    SheetRows shaper(report);
    Sheet sheet;
    // Widths come from the report's layout, before any page is added.
    sheet.columnWidths = shaper.columnWidths();
    for (const int page : PageExport::pagesIn(pages, range))
        shaper.addPage(pages.items(page), pages.bands(page), &sheet.rows);
    // Read after all pages, since the shaper only knows the header once it has seen them.
    sheet.headerRows = shaper.headerRows();
    sheet.rows.append(shaper.footer());
    return sheet;
}

QString excelNumberFormat(const QString &pattern)
{
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'' || c == u'"') {
            QString literal;
            i = readQuoted(pattern, i, &literal);
            result += quoted(literal);
            continue;
        }
        // Scientific notation is kept, normalised to capital E: "0.00e+00" becomes "0.00E+00"; an
        // E without a sign is escaped as a literal.
        if ((c == u'E' || c == u'e') && i + 1 < pattern.size()
            && (pattern.at(i + 1) == u'+' || pattern.at(i + 1) == u'-')) {
            result += QStringLiteral("E") + pattern.at(i + 1);
            i += 2;
            continue;
        }
        // All other characters are escaped, so "#,##0.00 %" becomes "#,##0.00 \%", the blank
        // staying bare.
        if (c == u'0' || c == u'#' || c == u'.' || c == u',' || c == u';')
            result += c;
        else
            result += escapedLiteral(c);
        ++i;
    }
    return result;
}

QString excelDateFormat(const QString &pattern, const FormatSettings &settings)
{
    // The named formats first, longest first so that "ddddd" is not read as "dddd" and "d".
    QString expanded;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // Quoted text is copied with its quotes, so the second pass still sees it as a literal and
        // no named format is expanded inside it.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype next = end < 0 ? pattern.size() : end + 1;
            expanded += pattern.mid(i, next - i);
            i = next;
            continue;
        }
        const QStringView rest = QStringView(pattern).mid(i);
        // Matched without regard to case, like every token in both passes.
        if (rest.startsWith(u"dddddd", Qt::CaseInsensitive)) {
            expanded += settings.LongDateFormat;
            i += 6;
        } else if (rest.startsWith(u"ddddd", Qt::CaseInsensitive)) {
            expanded += settings.ShortDateFormat;
            i += 5;
        } else if (rest.startsWith(u"tt", Qt::CaseInsensitive)) {
            expanded += settings.LongTimeFormat;
            i += 2;
        } else if (c.toLower() == u't') {
            expanded += settings.ShortTimeFormat;
            i += 1;
        } else if (c.toLower() == u'c') {
            // "c" is the short date, a blank and the long time, taken from settings.
            expanded += settings.ShortDateFormat + u' ' + settings.LongTimeFormat;
            i += 1;
        } else {
            expanded += c;
            ++i;
        }
    }
    QString result;
    for (qsizetype i = 0; i < expanded.size();) {
        const QChar c = expanded.at(i);
        const QStringView rest = QStringView(expanded).mid(i);
        if (c == u'\'' || c == u'"') {
            QString literal;
            i = readQuoted(expanded, i, &literal);
            result += quoted(literal);
        } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)
                   || rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            result += QStringLiteral("AM/PM");
            // "ampm" is tested before "am/pm" and both before "a/p", so the longer token is
            // consumed whole.
            i += rest.startsWith(u"ampm", Qt::CaseInsensitive) ? 4 : 5;
        } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            result += QStringLiteral("A/P");
            i += 3;
        } else if (c.toLower() == u'n') {
            result += u'm'; // minutes: Excel reads "m" after "h" as minutes
            ++i;
        } else if (QStringView(u"dmyhs").contains(c.toLower())) {
            result += c.toLower();
            ++i;
        } else if (c == u'/') {
            // The pattern's "/" stands for the locale's date separator, so with "." it is written
            // as "\.".
            result += escapedLiteral(settings.DateSeparator);
            ++i;
        } else if (c == u':') {
            result += escapedLiteral(settings.TimeSeparator);
            ++i;
        } else {
            result += escapedLiteral(c);
            ++i;
        }
    }
    return result;
}

bool write(const QString &fileName, const TReportEditor &report, const PageStore &pages,
           PageRange range, QString *error, const PageExport::WriteProgress &progress,
           const QString &title)
{
    XlsxPageWriter writer(fileName, report, range, title);
    // The outcome passed on carries the store's page count.
    const RunOutcome outcome{pages.pageCount(), 0, {}};
    return PageExport::writePages(writer, pages, range, outcome, error, progress);
}

} // namespace ExcelExport
