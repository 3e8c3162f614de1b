// The Done and Cancel buttons that end a dialog, made and wired alike in every dialog.
//
// Done is the default button (Enter in a field presses it) unless the dialog keeps Enter for
// itself (a list that inserts on Enter, a memo); neither button takes Enter merely by having the
// focus, so Enter never cancels. Each calls its handler on the dialog. row() lays them out at
// the right of a row; a dialog with fixed positions places done() and cancel() itself.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPushButton>

class QHBoxLayout;

class DoneCancelButtons {
    Q_DECLARE_TR_FUNCTIONS(DoneCancelButtons)

public:
    enum class Enter { PressesDone, StaysWithTheDialog };

    template <class Dialog>
    DoneCancelButtons(Dialog *dialog, void (Dialog::*done)(), void (Dialog::*cancel)(),
                      Enter enter = Enter::PressesDone)
        : DoneCancelButtons(static_cast<QWidget *>(dialog), enter)
    {
        QObject::connect(m_done, &QPushButton::clicked, dialog,
                         [dialog, done] { (dialog->*done)(); });
        QObject::connect(m_cancel, &QPushButton::clicked, dialog,
                         [dialog, cancel] { (dialog->*cancel)(); });
    }

    QPushButton *done() const { return m_done; }
    QPushButton *cancel() const { return m_cancel; }
    // A new row: a stretch, Done, Cancel and any `extra` buttons after them.
    QHBoxLayout *row(std::initializer_list<QPushButton *> extra = {}) const;

private:
    DoneCancelButtons(QWidget *dialog, Enter enter);

    QPushButton *m_done;
    QPushButton *m_cancel;
};
