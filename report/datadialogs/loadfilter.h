// TLoadFilter, the "Load Filter" list: the names of the saved filters; a double click on a name
// or Enter picks it (LFilter).
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;

class TLoadFilter : public QDialog {
    Q_OBJECT

public:
    // Lists the first line of every pair of `filterList`.
    explicit TLoadFilter(const QStringList &filterList, QWidget *parent = nullptr);

    // Shows the list modally; the text of the filter picked (the line after its name), nothing
    // when none was picked.
    std::optional<QString> run();

private:
    // Picks the selected name and closes.
    void ListBox1DblClick();

    QListWidget *ListBox1 = nullptr;
    const QStringList m_filterList;
    std::optional<QString> m_picked;
};

// Shows "Load Filter" on the lines of a filter file; the text of the chosen filter (the line
// after its name), or nothing when none was chosen (an empty list, or the list closed with
// Escape). A name on the file's last line has no text and gives "".
std::optional<QString> LFilter(const QStringList &filterList);
