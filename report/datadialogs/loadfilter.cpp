#include "loadfilter.h"

#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"

#include <QListWidget>
#include <QVBoxLayout>

TLoadFilter::TLoadFilter(const QStringList &filterList, QWidget *parent)
    : QDialog(parent), m_filterList(filterList)
{
    setWindowTitle(QStringLiteral("Load Filter"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QAction *pick = NamedCommands::add(this, "ListBox1DblClick", &TLoadFilter::ListBox1DblClick);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    for (int line = 0; line < filterList.size(); line += 2)
        ListBox1->addItem(filterList.at(line));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    connect(ListBox1, &QListWidget::itemDoubleClicked, pick, &QAction::trigger);
    connect(ListBox1, &QListWidget::itemActivated, pick, &QAction::trigger);
}

std::optional<QString> TLoadFilter::run()
{
    m_picked.reset();
    ModalExec::run(*this);
    return m_picked;
}

void TLoadFilter::ListBox1DblClick()
{
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    m_picked = m_filterList.value(row * 2 + 1);
    accept();
}

std::optional<QString> LFilter(const QStringList &filterList)
{
    TLoadFilter form(filterList);
    return form.run();
}
