// ReportBuilder: lays out a report in code the way the designer does, for programs that make
// report files (the examples, the benchmark workloads).
//
// Bands are named "Panel" + a number with that number as their Tag, each stacked below the bands
// added before it. Labels get report-wide unique Tags counting from 1 and the builder's label
// font and the caption the label properties dialog would give them, so that the design surface
// tells them apart: a field label shows its field name, a system label its value's name, a
// calculation label its formula in the shown form (with the datasets added so far). Datasets read
// one database (a file or an alias) and each gets a data source named "Source" + its index, as the
// tables dialog makes them. Every method returns the new object, so that the caller sets whatever
// else it needs on it.
#pragma once

#include "editor.h"
#include "quillglobal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDataSet;
class TDataSource;

// Where a label goes on its band, in pixels.
struct LabelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 18;
};

class QUILL_REPORTS_EXPORT ReportBuilder {
public:
    // Labels write in black `fontName` at `points`.
    ReportBuilder(QString databaseName, const QString &fontName, int points);

    TReportEditor &report() { return *m_report; }
    std::unique_ptr<TReportEditor> take() { return std::move(m_report); }

    // The label font's face at another size, style or colour.
    TFont font(int points, TFontStyles style = {}, TColor color = clBlack) const;

    TRepEdit *band(PBandType type, int height, TRepEdit *master = nullptr);

    TRepLabel *label(TRepEdit *band, TTypes kind, const LabelBox &box,
                     TAlignment alignment = taLeftJustify);
    TRepLabel *caption(TRepEdit *band, const QString &text, const LabelBox &box,
                       TAlignment alignment = taLeftJustify);
    TRepLabel *field(TRepEdit *band, const TDataSet *dataSet, const QString &fieldName,
                     const LabelBox &box, TAlignment alignment = taLeftJustify,
                     const QString &format = QString());
    TRepLabel *calculation(TRepEdit *band, const QString &formula, const LabelBox &box,
                           TAlignment alignment = taRightJustify,
                           const QString &format = QString());
    TRepLabel *system(TRepEdit *band, const QString &kind, const LabelBox &box,
                      TAlignment alignment = taLeftJustify, const QString &format = QString());

    // A dataset of class T (TTable, TQuery) named `name`, with its data source.
    template <class T> T *dataSet(const QString &name)
    {
        auto *dataSet = new T(m_report.get());
        addDataSet(name, dataSet);
        return dataSet;
    }
    TDataSource *sourceOf(const TDataSet *dataSet) const;

private:
    void addDataSet(const QString &name, TDataSet *dataSet);

    std::unique_ptr<TReportEditor> m_report;
    QString m_databaseName;
    TFont m_labelFont;
    int m_bandNumber = 0;
    int m_labelTag = 0;
};

namespace ReportFiles {

using Build = std::function<std::unique_ptr<TReportEditor>(const QString &name)>;

// Saves build(name) as DIRECTORY/NAME.qlr for every name; false with *error at the first failure.
QUILL_REPORTS_EXPORT bool writeAll(const QString &directory, const QStringList &names,
                                   const Build &build, QString *error);
// The body of a program `tool` DIRECTORY that writes the files: checks its arguments (the
// program's own, the program name first), writes, reports a failure on stderr; returns the exit
// status (0, 1 when a file could not be written, 2 for a wrong call).
QUILL_REPORTS_EXPORT int writeAllMain(const QStringList &arguments, const char *tool,
                                      const QStringList &names, const Build &build);

} // namespace ReportFiles
