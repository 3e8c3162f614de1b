/*
 * Builds the find bar's row of controls and turns what the user does with them into the bar's four
 * signals. Each edit in the text box restarts a single-shot 250 ms timer, and its timeout emits
 * searchChanged, so a burst of typing gives one search; the case box emits searchChanged at once.
 * An event filter on the text box maps Enter, Shift+Enter and Esc to next, previous and close,
 * running a pending search first. The window reads the text and case back through the getters and
 * writes the result line through showCount.
 */
#include "findbar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// Makes an auto-raised tool button showing the desktop theme's icon named themeName, or the
// style's standard pixmap when the theme has no such icon.
QToolButton *barButton(QWidget *parent, const QString &themeName, QStyle::StandardPixmap fallback,
                       const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(themeName, parent->style()->standardIcon(fallback)));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(tr("Find:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("findText"));
    m_edit->setPlaceholderText(tr("Text on the pages"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMinimumWidth(220);
    label->setBuddy(m_edit);
    m_previous = barButton(this, QStringLiteral("go-up"), QStyle::SP_ArrowUp,
                           tr("Previous match (Shift+F3)"));
    m_next
        = barButton(this, QStringLiteral("go-down"), QStyle::SP_ArrowDown, tr("Next match (F3)"));
    m_matchCase = new QCheckBox(tr("Match case"), this);
    m_count = new QLabel(this);
    // A minimum width keeps the row from shifting as the count text grows and shrinks.
    m_count->setMinimumWidth(120);
    m_close = barButton(this, QStringLiteral("window-close"), QStyle::SP_TitleBarCloseButton,
                        tr("Close the find bar (Esc)"));
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_count);
    // The stretch pushes the close button to the far right of the bar.
    layout->addStretch();
    layout->addWidget(m_close);

    // A search per key stroke would repeat the work on a large run while the user types.
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(250);
    connect(m_typingPause, &QTimer::timeout, this, &FindBar::searchChanged);
    // textEdited fires only for the user's own edits, so setText() never starts a search from
    // here; each edit restarts the timer, so the search runs 250 ms after the last key.
    connect(m_edit, &QLineEdit::textEdited, m_typingPause, qOverload<>(&QTimer::start));
    // A case change searches at once, with no pause.
    connect(m_matchCase, &QCheckBox::toggled, this, &FindBar::searchChanged);
    connect(m_previous, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(m_close, &QToolButton::clicked, this, &FindBar::closeRequested);
    // The filter sees the box's key presses before the box does, so Enter and Esc never reach the
    // line edit.
    m_edit->installEventFilter(this);
}

QString FindBar::text() const
{
    return m_edit->text();
}

void FindBar::setText(const QString &text)
{
    // Stopping the timer drops a search pending from earlier typing, so text set by the window
    // cannot cause a late searchChanged.
    m_typingPause->stop();
    m_edit->setText(text);
}

Qt::CaseSensitivity FindBar::caseSensitivity() const
{
    return m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void FindBar::activate()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the first key typed replaces it.
    m_edit->selectAll();
}

void FindBar::showCount(int current, int count)
{
    // A count of 0 or less: with an empty box no search has run, so the label is cleared;
    // otherwise it says "No matches". current counts from 0: current 2 with count 5 reads "Match 3
    // of 5".
    if (count <= 0)
        m_count->setText(m_edit->text().isEmpty() ? QString() : tr("No matches"));
    else
        m_count->setText(tr("Match %1 of %2").arg(current + 1).arg(count));
}

bool FindBar::isTextField(const QObject *object) const
{
    return object == m_edit;
}

QString FindBar::countText() const
{
    return m_count->text();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the text box are handled; everything else goes on to QWidget.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A pending search runs first, so Enter right after typing finds the new text.
            if (m_typingPause->isActive()) {
                m_typingPause->stop();
                emit searchChanged();
                // The Enter is swallowed after running the search, so it does not also step; a
                // second Enter goes to the next match.
                return true;
            }
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousRequested();
            else
                emit nextRequested();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
    }
    // Keys other than Enter and Esc reach the line edit as usual.
    return QWidget::eventFilter(watched, event);
}
