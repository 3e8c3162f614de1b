// LabelTextBuilder: the text (or picture) a label prints, by its kind.
//
// Caption labels print their caption; calculation labels their formula's value (accumulated
// on totals bands, evaluated now on the others) through their number format; system labels
// the date, the run's start time or the page number; field labels the current value of their
// field, by the field's data type; picture labels their own picture or a graphic field's.
// Field lookups are made once per label for a run and checked before each use.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

class LabelCalculator;
class TDataSet;
class TField;
class TRepEdit;
class TRepLabel;
struct TRunState;

class LabelTextBuilder {
public:
    LabelTextBuilder(TRunState &state, LabelCalculator &calculator);

    // The text `label` prints on `band` ("" when no rule gives one). `width` is the item's
    // width: a calculated field of a type the run cannot show sets it to 200. Throws for a
    // field that does not exist and for a formula in error.
    QString text(TRepLabel *label, const TRepEdit *band, qint32 &width);

    // The picture of a picture label: its own, or the picture its field holds (a null image
    // when the field is not binary, is empty, or holds something other than a picture; the
    // last is reported to the run's host once per field and run).
    QImage picture(TRepLabel *label);

    // Forgets the lookups of the previous run.
    void clear();

private:
    struct Binding {
        bool resolved = false;
        TDataSet *dataSet = nullptr; // nullptr when the label's Table is no key of the table list
        TField *field = nullptr;
        int fieldIndex = -1;
        // The last graphic decoded for the label and its bytes: records that hold the same
        // picture share one image.
        QByteArray pictureBytes;
        QImage picture;
    };

    QString calculationText(TRepLabel *label, const TRepEdit *band);
    QString systemText(TRepLabel *label);
    QString fieldText(TRepLabel *label, qint32 &width);
    // The current value of `field` as `label` shows it, by the field's data type.
    static QString fieldValueText(const TRepLabel *label, const TField &field, qint32 &width);
    Binding &bindingOf(TRepLabel *label);
    // The label's field; nullptr when its table does not exist. With `mustExist`, an unknown
    // field name throws; otherwise it gives nullptr.
    TField *fieldOf(TRepLabel *label, bool mustExist);

    TRunState &m_state;
    LabelCalculator &m_calculator;
    QHash<const TRepLabel *, Binding> m_bindings;
    QSet<QString> m_reportedPictureFields; // "Table.Field" said to hold no picture this run
};
