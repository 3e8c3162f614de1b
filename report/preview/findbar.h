// FindBar: the preview's find bar (Ctrl+F): the text to find, "Match case", previous and next,
// the "Match k of n" count and a close button. It only edits and reports: the window searches
// the page store (PageSearch) and shows the matches.
//
// Typing searches again after a short pause, Enter and F3 go to the next match, Shift+Enter
// and Shift+F3 to the previous one, Esc closes the bar.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    Qt::CaseSensitivity caseSensitivity() const;
    // Shows the bar with its text selected, ready for typing.
    void activate();
    // "Match k of n" (k from 1), "No matches" for n = 0, nothing before a search.
    void showCount(int current, int count);
    QString countText() const;

    // True for the bar's text box (object name "findText"), where the window's keys are typed.
    bool isTextField(const QObject *object) const;

signals:
    // The text or the case choice changed (after the pause that typing gets).
    void searchChanged();
    void nextRequested();
    void previousRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_close = nullptr;
    QTimer *m_typingPause = nullptr;
};
