/*
 * Checks a report before it runs for places that will print other than expected, collecting one
 * ReportFinding for each. run() first reads each dataset's columns into m_columns, then checks the
 * tables' order and master links, then every band and its labels. Every later field test goes
 * through hasColumn, which passes any field of a dataset whose columns could not be read. Which
 * bands print, and which datasets each band's walk reaches or accumulates, comes from BandWalks,
 * built once in the constructor. Band and label findings go through add(); dataset findings are
 * appended directly with only the dataset slot filled.
 */
#include "reportcheck.h"

#include "bandwalks.h"
#include "converterror.h"
#include "databaseerror.h"
#include "editor.h"
#include "field.h"
#include "fielddef.h"
#include "formulanotation.h"
#include "formulatext.h"
#include "ifparser.h"
#include "parsererror.h"
#include "query.h"
#include "table.h"

namespace {

// Splits a semicolon-separated list and trims each name, dropping the blank ones: " A; ;B" gives A
// and B.
QStringList fieldList(const QString &names)
{
    QStringList fields;
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            fields.append(name.trimmed());
    }
    return fields;
}

// Any "IF" in any case counts, even inside a longer word; such a formula goes to the IF parser
// rather than TParser.
bool holdsIf(const QString &formula)
{
    return formula.contains(QLatin1String("IF"), Qt::CaseInsensitive);
}

} // namespace

// Joins the non-empty places with commas before ": problem; change". With no place at all, the
// text starts with ": ".
QString ReportFinding::text() const
{
    QStringList where;
    for (const QString &part : {band, label, dataset}) {
        if (!part.isEmpty())
            where.append(part);
    }
    return where.join(QStringLiteral(", ")) + QStringLiteral(": ") + problem + QStringLiteral("; ")
        + change;
}

// m_keys holds the report's table names in FTables order, so m_keys.at(i) names the dataset at
// FTables index i.
ReportCheck::ReportCheck(const TReportEditor &report)
    : m_report(report), m_walks(std::make_unique<BandWalks>(report))
{
    for (int i = 0; i < report.FTables.Count(); ++i)
        m_keys.append(report.FTables.Strings(i));
}

ReportCheck::~ReportCheck() = default;

// Findings are cleared so that run() can be called again. Columns are read first because every
// field check after them looks them up in m_columns.
QList<ReportFinding> ReportCheck::run()
{
    m_findings.clear();
    readColumns();
    checkLinks();
    for (const TRepEdit *band : m_report.Bands())
        checkBand(*band);
    return m_findings;
}

QString ReportCheck::bandName(const TRepEdit &band)
{
    // Indexed by the band's type value. QT_TR_NOOP only marks the names; tr() translates them when
    // a band is named.
    static const char *const typeNames[BandTypeCount]
        = {QT_TR_NOOP("Header"),      QT_TR_NOOP("DetailBand"), QT_TR_NOOP("ChildBand"),
           QT_TR_NOOP("Footer"),      QT_TR_NOOP("Summary"),    QT_TR_NOOP("Calculation"),
           QT_TR_NOOP("GroupHeader"), QT_TR_NOOP("GroupFooter")};
    const int type = int(band.BandType());
    // A type at or beyond BandTypeCount is shown as its number.
    const QString typeName = type < BandTypeCount ? tr(typeNames[type]) : QString::number(type);
    return QStringLiteral("%1 (%2)").arg(band.Name(), typeName);
}

QString ReportCheck::labelName(const TRepLabel &label) const
{
    QString shown;
    // A calculation shows its formula in its displayed form; a field or picture label shows
    // TABLE:Field; any other label shows its caption.
    if (label.isKind(tyCalculation))
        shown = FormulaNotation::shownForm(label.Calc, m_keys);
    else if (label.isKind(tyDBField) || label.isKind(tyDBPicture))
        shown = label.Table + u':' + label.FieldName;
    else
        shown = label.LCaption();
    return tr("label %1 %2").arg(label.Tag()).arg(shown);
}

void ReportCheck::readColumns()
{
    for (int i = 0; i < m_report.FTables.Count(); ++i) {
        // A null entry gets no m_columns entry, so hasColumn accepts any field named for it.
        TDataSet *dataSet = m_report.FTables.Objects(i);
        if (!dataSet)
            continue;
        // A query that asks for values gives its columns only once it has them.
        if (const auto *query = dynamic_cast<const TQuery *>(dataSet);
            query && query->ParamCount() > 0) {
            // Columns unknown: no field of this query is held against it.
            m_columns.insert(dataSet, Columns());
            continue;
        }
        try {
            QStringList names;
            for (const TFieldDef &column : dataSet->describeColumns())
                names.append(column.Name());
            // Calculated and lookup fields are the dataset's own.
            for (int f = 0; f < dataSet->FieldCount(); ++f)
                names.append(dataSet->Fields(f)->FieldName());
            m_columns.insert(dataSet, Columns{true, names});
        } catch (const EDatabaseError &error) {
            m_columns.insert(dataSet, Columns());
            m_findings.append({{},
                               {},
                               tr("table %1").arg(m_keys.at(i)),
                               error.message(),
                               tr("correct the table in Options > Tables (its fields are not "
                                  "checked until it can be read)")});
        }
    }
}

void ReportCheck::checkLinks()
{
    for (int i = 0; i < m_report.FTables.Count(); ++i) {
        // Only TTable entries are checked here: first their order fields against their own
        // columns, then their master link.
        const auto *table = dynamic_cast<const TTable *>(m_report.FTables.Objects(i));
        if (!table)
            continue;
        const QString where = tr("table %1").arg(m_keys.at(i));
        const QStringList indexFields = fieldList(table->IndexFieldNames());
        for (const QString &field : indexFields) {
            if (!hasColumn(table, field))
                m_findings.append({{},
                                   {},
                                   where,
                                   tr("its order or link field %1 is not a field of %2")
                                       .arg(field, table->TableName()),
                                   tr("link or order it by fields of %1 in Options > Tables")
                                       .arg(table->TableName())});
        }
        // A table without a master source has no link to check.
        const TDataSource *source = table->MasterSource();
        if (!source)
            continue;
        const TDataSet *master = source->DataSet();
        // The source is set but has no dataset, so its master fields cannot be checked; the table
        // moves on to the next one.
        if (!master) {
            m_findings.append({{},
                               {},
                               where,
                               tr("it is linked to a data source without a table"),
                               tr("link it again with Link Tables")});
            continue;
        }
        const QStringList masterFields = fieldList(table->MasterFields());
        for (const QString &field : masterFields) {
            if (!hasColumn(master, field))
                m_findings.append(
                    {{},
                     {},
                     where,
                     tr("it is linked by %1, which is not a field of %2").arg(field, key(master)),
                     tr("link it again with Link Tables")});
        }
        // More master fields than own link fields: for example, master fields A;B against index
        // field A gives 2 and 1.
        if (masterFields.size() > indexFields.size())
            m_findings.append({{},
                               {},
                               where,
                               tr("its link names %1 fields of %2 but only %3 of its own")
                                   .arg(masterFields.size())
                                   .arg(key(master))
                                   .arg(indexFields.size()),
                               tr("link it again with Link Tables")});
    }
}

void ReportCheck::checkBand(const TRepEdit &band)
{
    // The advice for a band the run never prints depends on its type: a second detail band should
    // become a ChildBand, a child or calculation band needs a walked owner, and any other type has
    // a first band that prints instead.
    if (!m_walks->isPrinted(&band)) {
        QString change;
        switch (band.BandType()) {
        case DetailBand:
            change = tr("the run walks only the first detail band: make this one a ChildBand "
                        "owned by the band that walks its table");
            break;
        case ChildBand:
        case Calculation:
            change = tr("give it an owner band that the run walks (the first detail band or "
                        "a child band below it)");
            break;
        default:
            change = tr("only the first band of each type prints: move its labels there and "
                        "delete it");
            break;
        }
        add(&band, nullptr, tr("the run never prints this band"), change);
    } else if (m_walks->isWalked(&band) && !m_walks->walkedDataSet(&band) && band.Master()) {
        // A report without a master table is refused by the run itself, with its message.
        add(&band, nullptr,
            tr("no table is linked to the table its owner band %1 walks, so it prints nothing")
                .arg(band.Master()->Name()),
            tr("link its table to that table with Link Tables in Options > Tables"));
    }
    // Only the band FindBand returns for GroupHeader gets its group rule checked, so the rule is
    // checked once per run.
    if (band.BandType() == GroupHeader && m_report.FindBand(GroupHeader) == &band)
        checkGroupRule(band);
    // A GroupFooter is reported only when the report has no GroupHeader at all.
    if (band.BandType() == GroupFooter && m_report.FindBand(GroupFooter) == &band
        && !m_report.FindBand(GroupHeader))
        add(&band, nullptr,
            tr("without a GroupHeader band there are no groups: it prints once, after all the "
               "data"),
            tr("add a GroupHeader band with the group rule, or make this band a Summary"));

    // Every label is checked for its placement, then by its kind; labels of other kinds get only
    // the placement check.
    for (const TRepLabel *label : band.Labels()) {
        checkLabelInside(band, *label);
        if (label->isKind(tyDBField) || label->isKind(tyDBPicture))
            checkFieldLabel(band, *label);
        else if (label->isKind(tyCalculation))
            checkCalculation(band, *label);
    }
}

void ReportCheck::checkGroupRule(const TRepEdit &band)
{
    const QString change = tr("set the group rule in the band's Group Rules");
    // band.Table is an index into FTables; one outside 0..Count()-1 ends the check, since there is
    // no dataset to test the field against.
    if (band.Table < 0 || band.Table >= m_report.FTables.Count()) {
        add(&band, nullptr,
            tr("its group rule names table number %1, which the report does not "
               "have")
                .arg(band.Table),
            change);
        return;
    }
    const TDataSet *dataSet = m_report.FTables.Objects(band.Table);
    // A blank field and a field that is not a column give different findings with the same change.
    if (band.Field.trimmed().isEmpty())
        add(&band, nullptr, tr("its group rule names no field of %1").arg(key(dataSet)), change);
    else if (!hasColumn(dataSet, band.Field))
        add(&band, nullptr,
            tr("its group rule names %1, which is not a field of %2").arg(band.Field, key(dataSet)),
            change);
}

void ReportCheck::checkLabelInside(const TRepEdit &band, const TRepLabel &label)
{
    // Label coordinates are taken relative to the band, so the band's area starts at 0,0.
    const QRect bandArea(0, 0, band.Width(), band.Height());
    const QRect labelArea(label.Left(), label.Top(), label.Width(), label.Height());
    if (bandArea.contains(labelArea))
        return;
    add(&band, &label,
        tr("it lies outside its band (left %1, top %2, width %3, height %4 on a band %5 by %6), "
           "so it is cut or not printed")
            .arg(label.Left())
            .arg(label.Top())
            .arg(label.Width())
            .arg(label.Height())
            .arg(band.Width())
            .arg(band.Height()),
        tr("move it inside the band or make the band taller"));
}

void ReportCheck::checkFieldLabel(const TRepEdit &band, const TRepLabel &label)
{
    // label.Table is a table name, looked up by name in FTables.
    const int index = m_report.FTables.IndexOf(label.Table);
    if (index < 0) {
        add(&band, &label,
            tr("it shows a field of %1, which is not a table of the report").arg(label.Table),
            tr("pick one of the report's tables in Label Properties"));
        return;
    }
    checkField(band, label, index, label.FieldName);
    // Reach is checked only for printed bands: a band that never prints already has its own
    // finding.
    if (m_walks->isPrinted(&band))
        checkReach(band, label, m_report.FTables.Objects(index));
}

void ReportCheck::checkCalculation(const TRepEdit &band, const TRepLabel &label)
{
    // The formula is worked on as a copy; label.Calc itself is never changed.
    QString expr = label.Calc;
    FormulaText::removeNuls(expr);
    if (expr.trimmed().isEmpty())
        return;
    // Whether this band's walk accumulates totals decides between checkTotals and checkReach at
    // the end.
    const bool accumulates = m_walks->accumulates(&band);
    try {
        // A totals band counts the records of one table: its COUNT needs a field of it.
        FormulaText::rewriteCounts(expr, accumulates ? 0 : -1);
    } catch (const EConvertError &) {
        add(&band, &label, tr("its COUNT names no field, which stops the run"),
            tr("count a field of the table whose records it counts: COUNT(TABLE:Field)"));
        return;
    }
    QList<const TDataSet *> referenced;
    // Each '|' starts a table:field reference. The reference is replaced by "1" and the search
    // resumes just past it, so the loop ends once no reference remains.
    for (qsizetype bar = expr.indexOf(u'|'); bar >= 0; bar = expr.indexOf(u'|', bar)) {
        const FormulaText::Reference reference = FormulaText::referenceAt(expr, bar);
        int index = -1;
        try {
            // A table text that does not convert leaves -1, which is reported like an index the
            // report does not have.
            index = FormulaText::toTableIndex(reference.tableText);
        } catch (const EConvertError &) {
        }
        if (index < 0 || index >= m_report.FTables.Count()) {
            add(&band, &label,
                tr("it refers to %1 of a table the report does not have, which stops the run")
                    .arg(reference.fieldName),
                tr("write the formula again in Build Formula"));
            // One bad table reference ends the check of this label, and no later checks run for
            // it.
            return;
        }
        checkField(band, label, index, reference.fieldName);
        const TDataSet *dataSet = m_report.FTables.Objects(index);
        // Each dataset is listed once, in the order the formula first names it.
        if (!referenced.contains(dataSet))
            referenced.append(dataSet);
        // A number stands where the run writes the field's value.
        expr.replace(reference.start, reference.end - reference.start, QStringLiteral("1"));
        bar = reference.start + 1;
    }
    // The formula is read with every field reference already replaced by 1.
    checkFormulaReads(band, label, expr);
    if (!m_walks->isPrinted(&band))
        return;
    // A totals band must accumulate what it sums, while any other band must reach what it shows.
    if (accumulates) {
        checkTotals(band, label, referenced);
    } else {
        for (const TDataSet *dataSet : referenced)
            checkReach(band, label, dataSet);
    }
}

void ReportCheck::checkFormulaReads(const TRepEdit &band, const TRepLabel &label,
                                    const QString &formula)
{
    // Quoted texts make a formula print text, which is what they are for.
    if (formula.contains(u'\''))
        return;
    const QString change = tr("correct the formula in Build Formula");
    if (holdsIf(formula)) {
        TIfParser evaluator;
        try {
            evaluator.SetStatement(formula);
        } catch (const EParserError &) {
            return; // read, but not computable with stand-in values
        }
        // An IF statement whose answer is the formula's own text is taken as unread, since the
        // label would print that text.
        if (evaluator.Answer().trimmed() == formula.trimmed())
            add(&band, &label,
                tr("its IF statement does not read, so the label prints the formula's text"),
                change);
        return;
    }
    // A non-IF formula counts as read when TParser takes it without throwing EParserError.
    TParser parser;
    try {
        parser.SetExpression(formula);
    } catch (const EParserError &error) {
        add(&band, &label, tr("its formula does not read (%1)").arg(error.message()), change);
    }
}

void ReportCheck::checkTotals(const TRepEdit &band, const TRepLabel &label,
                              const QList<const TDataSet *> &referenced)
{
    // Only datasets that the band's walk does not accumulate give findings.
    const QSet<const TDataSet *> accumulated = m_walks->accumulatedDataSets(&band);
    for (const TDataSet *dataSet : referenced) {
        if (accumulated.contains(dataSet))
            continue;
        const TRepEdit *walker = m_walks->bandWalking(dataSet);
        // A master chain of more than one entry makes the suggested total "per record" of its
        // second entry; otherwise it totals over the whole report.
        const QList<const TDataSet *> masters = BandWalks::masterChain(dataSet);
        const QString per = masters.size() > 1 ? tr("per %1 record").arg(key(masters.at(1)))
                                               : tr("over the whole report");
        QString problem;
        // A Calculation band's problem names its owner band and the dataset that band walks; other
        // bands are told that no band walks the dataset.
        if (band.BandType() == Calculation) {
            problem = tr("it totals %1, which the walk of its owner band %2 (over %3) never "
                         "moves: the total stays 0")
                          .arg(key(dataSet), band.Master()->Name(),
                               key(m_walks->walkedDataSet(band.Master())));
        } else {
            problem = tr("it totals %1, which no band walks: the total stays 0").arg(key(dataSet));
        }
        QString change;
        // The change names a band that walks the dataset when there is one, either as the new
        // owner of a Calculation band or as the owner of a new one; otherwise it suggests linking
        // the table.
        if (walker && band.BandType() == Calculation)
            change = tr("make %1, which walks %2, its owner band: it would total %2 %3")
                         .arg(walker->Name(), key(dataSet), per);
        else if (walker)
            change = tr("%1 walks %2: a Calculation band owned by %1 would total it %3")
                         .arg(walker->Name(), key(dataSet), per);
        else
            change = tr("link %1 to the table of a walked band and add a ChildBand for it")
                         .arg(key(dataSet));
        add(&band, &label, problem, change);
    }
}

void ReportCheck::checkReach(const TRepEdit &band, const TRepLabel &label, const TDataSet *dataSet)
{
    // Any dataset in the band's reach is fine; only the others give a finding.
    if (m_walks->datasetsInReach(&band).contains(dataSet))
        return;
    // The change names the band that walks the dataset if there is one; otherwise it suggests
    // linking the table and adding a ChildBand.
    const TRepEdit *walker = m_walks->bandWalking(dataSet);
    const QString problem = tr("it shows %1, which this band's walk does not reach: it prints "
                               "whichever %1 record happens to be current")
                                .arg(key(dataSet));
    const QString change = walker
        ? tr("move it to %1, which walks %2").arg(walker->Name(), key(dataSet))
        : tr("link %1 to the table of a walked band and show it on a ChildBand").arg(key(dataSet));
    add(&band, &label, problem, change);
}

void ReportCheck::checkField(const TRepEdit &band, const TRepLabel &label, int index,
                             const QString &field)
{
    const TDataSet *dataSet = m_report.FTables.Objects(index);
    // An empty field name gives no finding.
    if (field.isEmpty() || hasColumn(dataSet, field))
        return;
    add(&band, &label, tr("%1 is not a field of %2").arg(field, key(dataSet)),
        tr("pick a field of %1").arg(key(dataSet)));
}

void ReportCheck::add(const TRepEdit *band, const TRepLabel *label, const QString &problem,
                      const QString &change)
{
    // The dataset slot stays empty here; findings about datasets are appended directly by
    // readColumns and checkLinks.
    m_findings.append({band ? bandName(*band) : QString(),
                       label ? labelName(*label) : QString(),
                       {},
                       problem,
                       change});
}

bool ReportCheck::hasColumn(const TDataSet *dataSet, const QString &field) const
{
    const auto found = m_columns.constFind(dataSet);
    // Unknown columns are not held against a field.
    return found == m_columns.cend() || !found->known
        || found->names.contains(field.trimmed(), Qt::CaseInsensitive);
}

QString ReportCheck::key(const TDataSet *dataSet) const
{
    // Named by its FTables key when it belongs to the report, otherwise by its own name, or "no
    // table" for null.
    const int index = m_report.FTables.IndexOfObject(dataSet);
    return index >= 0 ? m_keys.at(index) : (dataSet ? dataSet->Name() : tr("no table"));
}
