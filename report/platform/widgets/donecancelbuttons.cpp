/*
 * Creates the Done and Cancel buttons as children of the dialog and names them; the header's
 * template constructor then connects their clicks.
 */
#include "donecancelbuttons.h"

#include <QHBoxLayout>

DoneCancelButtons::DoneCancelButtons(QWidget *dialog, Enter enter)
    : m_done(new QPushButton(tr("Done"), dialog)), m_cancel(new QPushButton(tr("Cancel"), dialog))
{
    m_done->setObjectName(QStringLiteral("DoneButton"));
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    // With autoDefault off, a button does not take Enter just because it has the focus, so Enter
    // never presses Cancel.
    m_done->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_done->setDefault(enter == Enter::PressesDone);
}

QHBoxLayout *DoneCancelButtons::row(std::initializer_list<QPushButton *> extra) const
{
    auto *layout = new QHBoxLayout;
    layout->addStretch();
    layout->addWidget(m_done);
    layout->addWidget(m_cancel);
    for (QPushButton *button : extra)
        layout->addWidget(button);
    return layout;
}
