#include "excelexport.h"

#include "colors.h"
#include "editor.h"
#include "floatformat.h"
#include "formatsettings.h"
#include "outputfile.h"
#include "pagestore.h"
#include "repedit.h"
#include "replabel.h"
#include "strtodatetime.h"
#include "tagindex.h"
#include "workbookcheck.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>

namespace {

// A number as the report prints it: plain ("1234.5") or with thousands separators
// ("1,234.50"). Anything else (currency signs, percentages) stays text.
std::optional<double> numberIn(QStringView text)
{
    const FormatSettings &settings = FormatSettings::current();
    const QString trimmed = text.trimmed().toString();
    // "0042" is a code (a zip, a part number), not the number 42.
    static const QRegularExpression leadingZero(QStringLiteral("^-?0\\d"));
    if (trimmed.isEmpty() || leadingZero.match(trimmed).hasMatch())
        return std::nullopt;
    double value = 0;
    if (TextToFloat(trimmed, value, settings))
        return value;
    if (settings.ThousandSeparator.isNull())
        return std::nullopt;
    const QString separator = QRegularExpression::escape(QString(settings.ThousandSeparator));
    const QString decimal = QRegularExpression::escape(QString(settings.DecimalSeparator));
    const QRegularExpression grouped(
        QStringLiteral("^-?\\d{1,3}(%1\\d{3})+(%2\\d*)?$").arg(separator, decimal));
    if (!grouped.match(trimmed).hasMatch())
        return std::nullopt;
    QString plain = trimmed;
    plain.remove(settings.ThousandSeparator);
    if (TextToFloat(plain, value, settings))
        return value;
    return std::nullopt;
}

bool hasDateLetters(const QString &pattern)
{
    static const QRegularExpression letters(QStringLiteral("[dDmMyYcC]"));
    return letters.match(pattern).hasMatch();
}

// Labels whose text is a value (a number or a date) rather than words.
bool printsValues(const TRepLabel &label)
{
    return label.isKind(tyDBField) || label.isKind(tyCalculation) || label.isKind(tySystem);
}

bool isDateLabel(const TRepLabel &label)
{
    if (label.isKind(tySystem))
        return label.SSystem == u"Date" || label.SSystem == u"Date/Time";
    return label.isKind(tyDBField);
}

// The cell for one printed text.
ExcelExport::Cell cellFor(const QString &text, const TRepLabel *label)
{
    ExcelExport::Cell cell{text, QString(), label};
    if (!label || !printsValues(*label))
        return cell;
    const FormatSettings &current = FormatSettings::current();
    if (const std::optional<double> number = numberIn(text)) {
        if (label->isKind(tySystem) && label->SSystem != u"Page No")
            return cell;
        cell.value = *number;
        if (!label->Format.isEmpty() && !hasDateLetters(label->Format))
            cell.numberFormat = ExcelExport::excelNumberFormat(label->Format);
        return cell;
    }
    if (!isDateLabel(*label))
        return cell;
    // A field prints dates in the short date format; a Date label's Format replaces it.
    const QString pattern = label->isKind(tySystem) && hasDateLetters(label->Format)
        ? label->Format
        : current.ShortDateFormat;
    FormatSettings reading = current;
    reading.ShortDateFormat = pattern;
    const std::optional<QDateTime> moment = StrToDateTime(text, reading);
    if (!moment)
        return cell;
    cell.value = *moment;
    QString format = pattern;
    if (moment->time() != QTime(0, 0) || text.trimmed().contains(current.TimeSeparator))
        format += u' ' + current.LongTimeFormat;
    cell.numberFormat = ExcelExport::excelDateFormat(format, current);
    return cell;
}

// Text between quotes as Excel quotes it.
QString quoted(const QString &literal)
{
    QString escaped = literal;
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
    return end < 0 ? pattern.size() : end + 1;
}

QString escapedLiteral(QChar c)
{
    if (c == u' ' || c == u'-' || c == u'/' || c == u':' || c == u'(' || c == u')')
        return QString(c);
    return QStringLiteral("\\") + c;
}

// A band's printed texts, grouped into lines by their tops.
struct Line {
    int top = 0;
    int height = 0;
    std::map<int, QStringList> texts; // by column
    std::map<int, const TRepLabel *> labels; // the first label of each column
};

class SheetBuilder {
public:
    explicit SheetBuilder(const TReportEditor &report) : m_index(report) { findColumns(); }

    ExcelExport::Sheet build(const PageStore &pages, PageRange range);

private:
    void findColumns();
    int columnOf(int left) const;
    QList<QList<Line>> bandLines(const PageStore &pages, int page, QList<PBandType> *types) const;
    void addLines(const QList<Line> &lines, QList<QList<ExcelExport::Cell>> *rows) const;

    TagIndex m_index;
    QList<int> m_lefts; // of the columns, ascending
    QList<int> m_widths;
};

void SheetBuilder::findColumns()
{
    std::map<int, int> widthByLeft;
    const auto collect = [&](bool detailOnly, bool valuesOnly) {
        for (const TRepLabel *label : m_index.labels()) {
            const auto *band = dynamic_cast<const TRepEdit *>(label->Parent());
            if (!band || label->isKind(tyPicture) || label->isKind(tyDBPicture))
                continue;
            // Detail bands and their child bands print the records.
            if (detailOnly && band->BandType() != DetailBand && band->BandType() != ChildBand)
                continue;
            if (valuesOnly && !printsValues(*label))
                continue;
            int &width = widthByLeft[label->Left()];
            width = std::max(width, label->Width());
        }
    };
    // The values of the records make the columns; a caption beside them goes into theirs.
    // Reports without such labels fall back to their detail captions, then to every label.
    collect(true, true);
    if (widthByLeft.empty())
        collect(true, false);
    if (widthByLeft.empty())
        collect(false, false);
    for (const auto &[left, width] : widthByLeft) {
        m_lefts.append(left);
        m_widths.append(width);
    }
}

int SheetBuilder::columnOf(int left) const
{
    const auto after = std::upper_bound(m_lefts.cbegin(), m_lefts.cend(), left);
    return std::max(0, int(after - m_lefts.cbegin()) - 1);
}

QList<QList<Line>> SheetBuilder::bandLines(const PageStore &pages, int page,
                                           QList<PBandType> *types) const
{
    const TPStore &bands = pages.bands(page);
    QList<QList<Line>> result(bands.count());
    for (int b = 0; b < bands.count(); ++b) {
        const TRepEdit *band = m_index.band(bands.tag(b));
        types->append(band ? band->BandType() : DetailBand);
    }
    struct Placed {
        int band;
        TStore::Item item;
    };
    QList<Placed> placed;
    for (const TStore::Item &item : pages.items(page)) {
        if (item.picture || bands.count() == 0)
            continue;
        // A text belongs to the last band that starts at or above it.
        int owner = 0;
        int ownerTop = INT_MIN;
        for (int b = 0; b < bands.count(); ++b) {
            if (bands.top(b) <= item.top && bands.top(b) >= ownerTop) {
                ownerTop = bands.top(b);
                owner = b;
            }
        }
        placed.append({owner, item});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return a.band != b.band ? a.band < b.band : a.item.top < b.item.top;
    });
    for (const Placed &p : placed) {
        QList<Line> &lines = result[p.band];
        // A text shares a line when its top lies within the upper half of the line's lowest
        // text (a tall text, turned on its side, does not swallow the lines beside it).
        if (lines.isEmpty()
            || p.item.top >= lines.last().top + std::max(1, lines.last().height / 2))
            lines.append(Line{p.item.top, p.item.height, {}, {}});
        Line &line = lines.last();
        line.height = std::min(line.height, std::max(1, p.item.height));
        const int column = columnOf(p.item.left);
        line.texts[column].append(p.item.textString());
        line.labels.emplace(column, m_index.label(p.item.tag));
    }
    return result;
}

void SheetBuilder::addLines(const QList<Line> &lines, QList<QList<ExcelExport::Cell>> *rows) const
{
    for (const Line &line : lines) {
        QList<ExcelExport::Cell> row;
        for (const auto &[column, texts] : line.texts) {
            while (row.size() < column)
                row.append(ExcelExport::Cell());
            const TRepLabel *label = line.labels.at(column);
            row.append(texts.size() == 1 ? cellFor(texts.first(), label)
                                         : ExcelExport::Cell{texts.join(u' '), QString(), label});
        }
        rows->append(row);
    }
}

ExcelExport::Sheet SheetBuilder::build(const PageStore &pages, PageRange range)
{
    ExcelExport::Sheet sheet;
    sheet.columnWidths = m_widths;
    const QList<int> selected = PageExport::pagesIn(pages, range);
    QList<QList<ExcelExport::Cell>> footer;
    for (int i = 0; i < selected.size(); ++i) {
        QList<PBandType> types;
        const QList<QList<Line>> lines = bandLines(pages, selected.at(i), &types);
        for (int b = 0; b < lines.size(); ++b) {
            // The page header and footer once: from the first page and the last.
            if (types.at(b) == Header) {
                if (i == 0) {
                    addLines(lines.at(b), &sheet.rows);
                    sheet.headerRows = int(sheet.rows.size());
                }
            } else if (types.at(b) == Footer) {
                if (i == selected.size() - 1)
                    addLines(lines.at(b), &footer);
            } else {
                addLines(lines.at(b), &sheet.rows);
            }
        }
    }
    sheet.rows.append(footer);
    return sheet;
}

// One xlsx format per combination of number format, font style and colours.
class Formats {
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) { }

    lxw_format *of(const ExcelExport::Cell &cell)
    {
        const TRepLabel *label = cell.label;
        const bool bold = label && label->Font().Style().testFlag(fsBold);
        const bool italic = label && label->Font().Style().testFlag(fsItalic);
        const QColor font = label ? toQColor(label->Font().Color(), clBlack) : QColor(Qt::black);
        const bool filled = label && !label->Transparent();
        const QColor fill = filled ? toQColor(label->Color(), clWhite) : QColor();
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(cell.numberFormat)
                                .arg(int(bold) + 2 * int(italic))
                                .arg(font.rgb())
                                .arg(filled ? fill.rgb() : 0u)
                                .arg(int(filled));
        if (key == m_plainKey)
            return nullptr;
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_workbook);
        if (!cell.numberFormat.isEmpty())
            format_set_num_format(format, cell.numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(format);
        if (italic)
            format_set_italic(format);
        if (font != QColor(Qt::black))
            format_set_font_color(format, lxw_color_t(font.rgb() & 0xFFFFFF));
        if (filled) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, lxw_color_t(fill.rgb() & 0xFFFFFF));
        }
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_workbook;
    const QString m_plainKey = QStringLiteral("|0|%1|0|0").arg(QColor(Qt::black).rgb());
    QHash<QString, lxw_format *> m_formats;
};

lxw_datetime toLxw(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return lxw_datetime{date.year(), date.month(),  date.day(),
                        time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

} // namespace

namespace ExcelExport {

Sheet sheetOf(const TReportEditor &report, const PageStore &pages, PageRange range)
{
    return SheetBuilder(report).build(pages, range);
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
        if ((c == u'E' || c == u'e') && i + 1 < pattern.size()
            && (pattern.at(i + 1) == u'+' || pattern.at(i + 1) == u'-')) {
            result += QStringLiteral("E") + pattern.at(i + 1);
            i += 2;
            continue;
        }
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
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype next = end < 0 ? pattern.size() : end + 1;
            expanded += pattern.mid(i, next - i);
            i = next;
            continue;
        }
        const QStringView rest = QStringView(pattern).mid(i);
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
    const Sheet sheet = sheetOf(report, pages, range);
    // The library writes to a path: it gets the temporary one, renamed once the workbook is
    // complete.
    OutputFile output(fileName);
    if (!output.prepare(error))
        return false;
    const QByteArray path = QFile::encodeName(output.path());
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook) {
        *error = QStringLiteral("%1: cannot be written").arg(fileName);
        return false;
    }
    const QByteArray titleText = title.toUtf8();
    if (!title.isEmpty()) {
        lxw_doc_properties properties = {};
        properties.title = const_cast<char *>(titleText.constData()); // copied by the library
        workbook_set_properties(workbook, &properties);
    }
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, "Report");
    Formats formats(workbook);
    for (int c = 0; c < sheet.columnWidths.size(); ++c)
        worksheet_set_column_pixels(worksheet, lxw_col_t(c), lxw_col_t(c),
                                    uint32_t(sheet.columnWidths.at(c)), nullptr);
    if (sheet.headerRows > 0)
        worksheet_freeze_panes(worksheet, lxw_row_t(sheet.headerRows), 0);
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QList<Cell> &row = sheet.rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const Cell &cell = row.at(c);
            if (cell.value.isNull())
                continue;
            lxw_format *format = formats.of(cell);
            const auto rowIndex = lxw_row_t(r);
            const auto columnIndex = lxw_col_t(c);
            if (cell.value.typeId() == QMetaType::Double) {
                worksheet_write_number(worksheet, rowIndex, columnIndex, cell.value.toDouble(),
                                       format);
            } else if (cell.value.typeId() == QMetaType::QDateTime) {
                lxw_datetime moment = toLxw(cell.value.toDateTime());
                worksheet_write_datetime(worksheet, rowIndex, columnIndex, &moment, format);
            } else {
                const QByteArray text = cell.value.toString().toUtf8();
                worksheet_write_string(worksheet, rowIndex, columnIndex, text.constData(), format);
            }
        }
        if (progress && (r % 256 == 0 || r + 1 == sheet.rows.size()))
            progress(r + 1, int(sheet.rows.size()));
    }
    errno = 0;
    const lxw_error result = workbook_close(workbook);
    // The library does not check every write of its working files: a full disk or a file size
    // limit can leave a well-formed archive of cut parts and no error. The system's error number
    // still tells.
    const int writeError
        = errno == ENOSPC || errno == EFBIG || errno == EDQUOT || errno == EIO ? errno : 0;
    QString cutShort;
    if (result == LXW_NO_ERROR && writeError == 0
        && !WorkbookCheck::partsComplete(output.path(), &cutShort)) {
        *error = QStringLiteral("%1: %2").arg(fileName, cutShort);
        return false;
    }
    if (result != LXW_NO_ERROR || writeError != 0) {
        // The library's text names the step that failed; the system's says why.
        QStringList reasons;
        if (result != LXW_NO_ERROR)
            reasons.append(QString::fromUtf8(lxw_strerror(result)));
        if (errno != 0)
            reasons.append(QString::fromLocal8Bit(std::strerror(errno)));
        *error = QStringLiteral("%1: %2").arg(fileName, reasons.join(QStringLiteral(": ")));
        return false;
    }
    return output.commit(error);
}

} // namespace ExcelExport
