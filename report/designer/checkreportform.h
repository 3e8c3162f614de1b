// CheckReportForm: the findings of the report check, shown by the Printing menu's "Check
// Report" and before a preview when the check finds something.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TReportEditor;

class CheckReportForm : public QDialog {
    Q_OBJECT

public:
    // Checks `report` and shows what the check found; with `beforePreview`, only when it found
    // something, and with the buttons "Preview anyway" and "Cancel". True when the preview
    // goes ahead (always true without `beforePreview`).
    static bool showFindings(QWidget *parent, const TReportEditor &report, bool beforePreview);

private:
    CheckReportForm(QWidget *parent, const QStringList &findings, bool beforePreview);

    QListWidget *ListBox1 = nullptr;
    QPushButton *PreviewButton = nullptr;
    QPushButton *CloseButton = nullptr;
};
