#include "sheetrows.h"

#include "colors.h"
#include "editor.h"
#include "floatformat.h"
#include "pstore.h"
#include "repedit.h"
#include "replabel.h"
#include "store.h"
#include "strtodatetime.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

namespace {

// A number as the report prints it: plain ("1234.5") or with thousands separators
// ("1,234.50"), `grouped` matching the latter. Anything else (currency signs, percentages)
// stays text.
std::optional<double> numberIn(QStringView text, const FormatSettings &settings,
                               const QRegularExpression &grouped)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Words are not numbers: most texts are told by their first character.
    const QChar first = trimmed.front();
    if (!first.isDigit() && first != u'-' && first != u'+' && first != settings.DecimalSeparator)
        return std::nullopt;
    // "0042" is a code (a zip, a part number), not the number 42.
    const qsizetype digits = first == u'-' ? 1 : 0;
    if (trimmed.size() > digits + 1 && trimmed.at(digits) == u'0'
        && trimmed.at(digits + 1).isDigit())
        return std::nullopt;
    double value = 0;
    const QString plain = trimmed.toString();
    if (TextToFloat(plain, value, settings))
        return value;
    if (settings.ThousandSeparator.isNull() || !grouped.match(plain).hasMatch())
        return std::nullopt;
    QString ungrouped = plain;
    ungrouped.remove(settings.ThousandSeparator);
    if (TextToFloat(ungrouped, value, settings))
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

// As the run prints a Date, Time or Date/Time label with a Format, that Format becomes the
// process-wide short date or long time format, and every date printed after it follows. Pages
// are read back in the formats the run printed them in, not in those in force before the run:
// "09/12/1994" printed day first is the 9th of December. Labels are taken in Tag order, so a
// report whose Date labels disagree is read the same way each time.
FormatSettings settingsOfTheRun(const TagIndex &index, FormatSettings settings)
{
    QList<int> tags = index.labels().keys();
    std::sort(tags.begin(), tags.end());
    for (int tag : tags) {
        const TRepLabel &label = *index.label(tag);
        if (!label.isKind(tySystem) || label.Format.isEmpty())
            continue;
        if (label.SSystem == u"Date" || label.SSystem == u"Date/Time")
            settings.ShortDateFormat = label.Format;
        if (label.SSystem == u"Time" || label.SSystem == u"Date/Time")
            settings.LongTimeFormat = label.Format;
    }
    return settings;
}

SheetRows::LabelFacts factsOf(const TRepLabel &label, const FormatSettings &settings)
{
    SheetRows::LabelFacts facts;
    facts.printsValues = printsValues(label);
    facts.dateLabel = isDateLabel(label);
    facts.nonNumericSystem = label.isKind(tySystem) && label.SSystem != u"Page No";
    if (!label.Format.isEmpty() && !hasDateLetters(label.Format))
        facts.numberFormat = ExcelExport::excelNumberFormat(label.Format);
    // A field prints dates in the short date format; a Date label's Format replaces it.
    facts.datePattern = label.isKind(tySystem) && hasDateLetters(label.Format)
        ? label.Format
        : settings.ShortDateFormat;
    facts.dateReading = settings;
    facts.dateReading.ShortDateFormat = facts.datePattern;
    facts.dateFormat = ExcelExport::excelDateFormat(facts.datePattern, settings);
    facts.dateTimeFormat = ExcelExport::excelDateFormat(
        facts.datePattern + u' ' + settings.LongTimeFormat, settings);
    facts.bold = label.Font().Style().testFlag(fsBold);
    facts.italic = label.Font().Style().testFlag(fsItalic);
    facts.fontColor = toQColor(label.Font().Color(), clBlack);
    facts.filled = !label.Transparent();
    facts.fill = facts.filled ? toQColor(label.Color(), clWhite) : QColor();
    return facts;
}

} // namespace

// A band's printed texts, grouped into lines by their tops.
struct SheetRows::Line {
    int top = 0;
    int height = 0;
    std::map<int, QStringList> texts; // by column
    std::map<int, const TRepLabel *> labels; // the first label of each column
};

SheetRows::SheetRows(const TReportEditor &report)
    : m_index(report), m_settings(settingsOfTheRun(m_index, FormatSettings::current()))
{
    m_grouped.setPattern(
        QStringLiteral("^-?\\d{1,3}(%1\\d{3})+(%2\\d*)?$")
            .arg(QRegularExpression::escape(QString(m_settings.ThousandSeparator)),
                 QRegularExpression::escape(QString(m_settings.DecimalSeparator))));
    for (const TRepLabel *label : m_index.labels())
        m_facts.insert(label, factsOf(*label, m_settings));
    for (const TRepEdit *band : m_index.bands())
        m_bandTypes.insert(band->Tag(), band->BandType());
    findColumns();
}

const SheetRows::LabelFacts *SheetRows::facts(const TRepLabel *label) const
{
    const auto found = m_facts.constFind(label);
    return found == m_facts.cend() ? nullptr : &*found;
}

void SheetRows::findColumns()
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

int SheetRows::columnOf(int left) const
{
    const auto after = std::upper_bound(m_lefts.cbegin(), m_lefts.cend(), left);
    return std::max(0, int(after - m_lefts.cbegin()) - 1);
}

ExcelExport::Cell SheetRows::cellFor(const QString &text, const TRepLabel *label) const
{
    ExcelExport::Cell cell{text, QString(), label};
    const LabelFacts *facts = this->facts(label);
    if (!facts || !facts->printsValues)
        return cell;
    if (const std::optional<double> number = numberIn(text, m_settings, m_grouped)) {
        if (facts->nonNumericSystem)
            return cell;
        cell.value = *number;
        cell.numberFormat = facts->numberFormat;
        return cell;
    }
    // A date has digits; most texts that are not numbers are words.
    if (!facts->dateLabel
        || std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return cell;
    const std::optional<QDateTime> moment = StrToDateTime(text, facts->dateReading);
    if (!moment)
        return cell;
    cell.value = *moment;
    const bool withTime
        = moment->time() != QTime(0, 0) || text.trimmed().contains(m_settings.TimeSeparator);
    cell.numberFormat = withTime ? facts->dateTimeFormat : facts->dateFormat;
    return cell;
}

QList<QList<SheetRows::Line>> SheetRows::bandLines(const TStore &items, const TPStore &bands,
                                                   QList<PBandType> *types) const
{
    QList<QList<Line>> result(bands.count());
    for (int b = 0; b < bands.count(); ++b)
        types->append(m_bandTypes.value(bands.tag(b), DetailBand));
    struct Placed {
        int band;
        TStore::Item item;
    };
    QList<Placed> placed;
    for (const TStore::Item &item : items) {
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

void SheetRows::addLines(const QList<Line> &lines, QList<Row> *rows) const
{
    for (const Line &line : lines) {
        Row row;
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

void SheetRows::addPage(const TStore &items, const TPStore &bands, QList<Row> *rows)
{
    const bool first = m_pagesAdded++ == 0;
    QList<PBandType> types;
    const QList<QList<Line>> lines = bandLines(items, bands, &types);
    m_footer.clear();
    const qsizetype before = rows->size();
    for (int b = 0; b < lines.size(); ++b) {
        // The page header and footer once: from the first page and the last.
        if (types.at(b) == Header) {
            if (first) {
                addLines(lines.at(b), rows);
                m_headerRows = int(rows->size() - before);
            }
        } else if (types.at(b) == Footer) {
            addLines(lines.at(b), &m_footer);
        } else {
            addLines(lines.at(b), rows);
        }
    }
}
