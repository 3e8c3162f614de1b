#include "loadfilter.h"

#include "modalexec.h"

#include <QListWidget>
#include <QVBoxLayout>

TLoadFilter::TLoadFilter(const QStringList &filterList, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Load Filter"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ListBox1 = new QListWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    for (int line = 0; line < filterList.size(); line += 2)
        ListBox1->addItem(filterList.at(line));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(ListBox1, &QListWidget::itemActivated, this, [this] { ListBox1DblClick(); });
}

void TLoadFilter::ListBox1DblClick()
{
    if (ListBox1->currentRow() >= 0)
        accept();
}

bool LFilter(const QStringList &filterList, QString &filterText)
{
    TLoadFilter form(filterList);
    if (ModalExec::run(form) != QDialog::Accepted || form.ListBox1->currentRow() < 0)
        return false;
    filterText = filterList.value(form.ListBox1->currentRow() * 2 + 1);
    return true;
}
