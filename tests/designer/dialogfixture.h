// Shared by the dialog tests: a report with two tables of a small SQLite file in a temporary
// folder (ORDERS with a column of every field type the dialogs tell apart, ITEMS with two),
// built the way the designer lays reports out, and a modal driver that plays the user.
#pragma once

#include "editor.h"
#include "modalexec.h"
#include "reportbuilder.h"
#include "table.h"

#include <QDialog>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>
#include <memory>
#include <stdexcept>

class DialogFixture {
public:
    explicit DialogFixture(bool withTables = true)
    {
        const QString path = m_dir.filePath(QStringLiteral("dialogs.sqlite"));
        const QString connection = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            QSqlQuery query(db);
            for (const char *sql :
                 {"CREATE TABLE ORDERS (ORDERNO INTEGER PRIMARY KEY, CUSTOMER VARCHAR(30), "
                  "SHIPPED DATE, SHIPTIME TIME, STAMP DATETIME, WEIGHT REAL, PRICE MONEY, "
                  "PAID BOOLEAN)",
                  "CREATE TABLE ITEMS (ITEMNO INTEGER PRIMARY KEY, PART VARCHAR(20))"}) {
                if (!query.exec(QString::fromLatin1(sql)))
                    throw std::runtime_error(query.lastError().text().toStdString());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);

        m_builder = std::make_unique<ReportBuilder>(path, QStringLiteral("Arial"), 10);
        if (withTables) {
            orders = m_builder->dataSet<TTable>(QStringLiteral("ORDERS"));
            orders->SetTableName(QStringLiteral("ORDERS"));
            items = m_builder->dataSet<TTable>(QStringLiteral("ITEMS"));
            items->SetTableName(QStringLiteral("ITEMS"));
        }
        header = m_builder->band(Header, 40);
        detail = m_builder->band(DetailBand, 30);
    }

    TReportEditor &report() { return m_builder->report(); }
    ReportBuilder &builder() { return *m_builder; }

    TRepLabel *label(TTypes kind, TRepEdit *band = nullptr)
    {
        return m_builder->label(band ? band : detail, kind, LabelBox{10, 4, 80, 18});
    }

    TTable *orders = nullptr;
    TTable *items = nullptr;
    TRepEdit *header = nullptr;
    TRepEdit *detail = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ReportBuilder> m_builder;
};

// Plays the user in a dialog of type Form: `play` runs the dialog's handlers; the result is
// what the dialog ended with.
template <class Form> ScopedModalDriver playing(std::function<void(Form &)> play)
{
    return ScopedModalDriver([play = std::move(play)](QDialog &dialog) {
        auto &form = dynamic_cast<Form &>(dialog);
        play(form);
        return dialog.result();
    });
}

// Shows `dialog`, gives `focused` the keyboard focus and presses `key` there, as the user does;
// the result is how the dialog ended (-1: it is still open).
inline int pressKeyIn(QDialog &dialog, QWidget *focused, Qt::Key key)
{
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return -2;
    focused->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([focused] { return focused->hasFocus(); }))
        return -3;
    QTest::keyClick(focused, key);
    return finished.isEmpty() ? -1 : finished.first().first().toInt();
}
