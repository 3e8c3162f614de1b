// TLoadFilter, the "Load Filter" list: the names of the saved filters; a double click on a name
// or Enter picks it (LFilter).
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

class TLoadFilter : public QDialog {
    Q_OBJECT

public:
    // Lists the first line of every pair of `filterList`.
    explicit TLoadFilter(const QStringList &filterList, QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;

    // Picks the selected name and closes.
    void ListBox1DblClick();
};

// Shows "Load Filter" on the lines of a filter file and puts the text of the chosen filter
// (the line after its name) in `filterText`. False when nothing was chosen (an empty list, or
// the list closed with Escape); a name on the file's last line has no text and gives "".
bool LFilter(const QStringList &filterList, QString &filterText);
