/*
 * Builds a TReportEditor in code: numbered bands, labels with unique tags and captions, and
 * datasets with a data source for each. The constructor names the report and fixes the label font.
 * band() and label() each count up their own number and use it for the object's Tag, and the
 * band's number also goes into its name. caption, field, calculation and system first call label()
 * and then set what the label shows. addDataSet adds each dataset and its source to the report's
 * two lists in step, which is the order sourceOf depends on. ReportFiles saves one built report
 * per name and turns the result into a program exit status.
 */
#include "reportbuilder.h"

#include "datasource.h"
#include "formulanotation.h"
#include "reportfile.h"

#include <QDir>
#include <QTextStream>

ReportBuilder::ReportBuilder(QString databaseName, const QString &fontName, int points)
    : m_report(std::make_unique<TReportEditor>()), m_databaseName(std::move(databaseName))
{
    m_report->SetName(QStringLiteral("ReportEditor1"));
    m_labelFont.SetName(fontName);
    m_labelFont.SetSize(points);
    m_labelFont.SetColor(clBlack);
}

TFont ReportBuilder::font(int points, TFontStyles style, TColor color) const
{
    TFont font = m_labelFont;
    font.SetSize(points);
    font.SetStyle(style);
    font.SetColor(color);
    return font;
}

TRepEdit *ReportBuilder::band(PBandType type, int height, TRepEdit *master)
{
    auto *band = new TRepEdit(m_report.get());
    ++m_bandNumber;
    band->SetName(QStringLiteral("Panel%1").arg(m_bandNumber));
    band->SetTag(m_bandNumber);
    band->SetParent(m_report.get());
    // Twice the report's current height puts the new band below every band added so far.
    band->SetTop(m_report->Height() * 2); // top-aligned: lands below the bands so far
    band->SetHeight(height);
    band->FSettings.BandType = type;
    // A null master leaves the band with no owner band.
    band->SetMaster(master);
    return band;
}

TRepLabel *ReportBuilder::label(TRepEdit *band, TTypes kind, const LabelBox &box,
                                TAlignment alignment)
{
    auto *label = new TRepLabel(m_report.get());
    // Tags count from 1 across the whole report, whatever band the label is on.
    label->SetTag(++m_labelTag);
    label->SetParent(band);
    label->SetBounds(box.left, box.top, box.width, box.height);
    label->FieldType = typeBit(kind);
    label->SetAlignMent(alignment);
    // Uses the builder's black label font; font() gives variants of it for callers to set
    // afterwards.
    label->SetFont(m_labelFont);
    // The caption the label properties dialog would give a label of this kind; field,
    // calculation and system labels get theirs from what they show.
    if (kind == tyDBField)
        label->SetLCaption(QStringLiteral("DBField"));
    else if (kind == tyCalculation)
        label->SetLCaption(QStringLiteral("Calculation"));
    else if (kind == tyDBPicture)
        label->SetLCaption(QStringLiteral("DBPicture"));
    return label;
}

TRepLabel *ReportBuilder::caption(TRepEdit *band, const QString &text, const LabelBox &box,
                                  TAlignment alignment)
{
    TRepLabel *label = this->label(band, tyCaption, box, alignment);
    label->SetLCaption(text);
    return label;
}

TRepLabel *ReportBuilder::field(TRepEdit *band, const TDataSet *dataSet, const QString &fieldName,
                                const LabelBox &box, TAlignment alignment, const QString &format)
{
    TRepLabel *label = this->label(band, tyDBField, box, alignment);
    label->Table = dataSet->Name();
    label->FieldName = fieldName;
    label->Format = format;
    if (!fieldName.isEmpty())
        label->SetLCaption(fieldName);
    return label;
}

TRepLabel *ReportBuilder::calculation(TRepEdit *band, const QString &formula, const LabelBox &box,
                                      TAlignment alignment, const QString &format)
{
    TRepLabel *label = this->label(band, tyCalculation, box, alignment);
    label->Calc = formula;
    label->Format = format;
    if (!formula.isEmpty()) {
        QStringList keys;
        // The keys are the names of the datasets added so far. A dataset added after this call
        // does not affect the formula's shown form.
        for (int i = 0; i < m_report->FTables.Count(); ++i)
            keys.append(m_report->FTables.Strings(i));
        label->SetLCaption(FormulaNotation::shownForm(formula, keys));
    }
    return label;
}

TRepLabel *ReportBuilder::system(TRepEdit *band, const QString &kind, const LabelBox &box,
                                 TAlignment alignment, const QString &format)
{
    TRepLabel *label = this->label(band, tySystem, box, alignment);
    label->SSystem = kind;
    label->Format = format;
    if (!kind.isEmpty())
        label->SetLCaption(kind);
    return label;
}

TDataSource *ReportBuilder::sourceOf(const TDataSet *dataSet) const
{
    // The index of the dataset in FTables is used directly in FDataSources. This works because
    // addDataSet appends to both lists in the same order.
    return m_report->FDataSources.Objects(m_report->FTables.IndexOfObject(dataSet));
}

void ReportBuilder::addDataSet(const QString &name, TDataSet *dataSet)
{
    dataSet->SetName(name);
    dataSet->SetDatabaseName(m_databaseName);
    m_report->FTables.Add(name, dataSet);
    auto *source = new TDataSource(m_report.get());
    // The name uses the count before this source is added. The first source is "Source0", and the
    // second dataset added gets "Source1".
    source->SetName(QStringLiteral("Source%1").arg(m_report->FDataSources.Count()));
    source->SetDataSet(dataSet);
    m_report->FDataSources.Add(source->Name(), source);
}

namespace ReportFiles {

bool writeAll(const QString &directory, const QStringList &names, const Build &build,
              QString *error)
{
    for (const QString &name : names) {
        // Each name is built and saved before the next one. A failure stops the loop and leaves
        // the files already written in place.
        std::unique_ptr<TReportEditor> report = build(name);
        const QString fileName = QDir(directory).filePath(name + QStringLiteral(".qlr"));
        const ReportFileResult saved = ReportFile::Save(*report, fileName, PrinterSettingsRecord());
        if (saved.failed()) {
            *error = QStringLiteral("%1: %2").arg(fileName, saved.detail);
            return false;
        }
    }
    return true;
}

int writeAllMain(const QStringList &arguments, const char *tool, const QStringList &names,
                 const Build &build)
{
    // The arguments include the program name first, so exactly one directory gives a size of 2.
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: " << tool << " DIRECTORY\n";
        return 2;
    }
    QString error;
    if (!writeAll(arguments.at(1), names, build, &error)) {
        QTextStream(stderr) << tool << ": " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace ReportFiles
