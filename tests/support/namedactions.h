// Reaching a window's commands and controls the way its users do, by name: a command is the
// QAction named after its handler ("New1Click", "Button2Click"), a control is the child named as
// on the form ("Edit1", "ToolBar2"). A dialog of another part of the program that names neither
// is reached through what its user sees: a button by its caption.
//
//     trigger(form, "SpeedButton4Click");                  // Add Band
//     control<QLineEdit>(form, "Edit1")->setText(u"x"_s);
//     chooseItem(control<QComboBox>(form, "ComboBox3"), u"PART"_s);
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLatin1String>
#include <QObject>
#include <QTest>

// The command `handlerName` of `window`; nullptr when it has none.
inline QAction *findCommand(const QObject &window, const char *handlerName)
{
    return window.findChild<QAction *>(QLatin1String(handlerName));
}

// Triggers the command `handlerName` of `window`, as its menu item or button does. A disabled
// command does nothing, as its disabled control would. Fails the test when there is no such
// command.
inline void trigger(const QObject &window, const char *handlerName)
{
    QAction *action = findCommand(window, handlerName);
    QVERIFY2(action,
             qPrintable(QStringLiteral("%1 has no command named %2")
                            .arg(QLatin1String(window.metaObject()->className()),
                                 QLatin1String(handlerName))));
    action->trigger();
}

// The control named `name` of `window`, of type Control (which need not declare Q_OBJECT). A
// missing control is a fault of the test or of the form, not an outcome to check: the test stops
// there with the name.
template <class Control> Control *control(const QObject &window, const char *name)
{
    const QList<QObject *> named = window.findChildren<QObject *>(QLatin1String(name));
    for (QObject *object : named) {
        if (auto *found = dynamic_cast<Control *>(object))
            return found;
    }
    qFatal("%s has no control named %s of the type asked for", window.metaObject()->className(),
           name);
    return nullptr;
}

// Chooses the item `text` of `box` with the keyboard, as a user does: the box's activated
// signal, which its "Change" handler follows, comes once, also when the item was chosen already.
// The box starts on the neighbouring item so that no other item is activated on the way.
inline void chooseItem(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0,
             qPrintable(QStringLiteral("%1 has no item %2").arg(box->objectName(), text)));
    QVERIFY2(box->count() > 1, "a single item cannot be chosen with the keyboard");
    const bool fromAbove = index > 0;
    box->setCurrentIndex(fromAbove ? index - 1 : index + 1);
    QTest::keyClick(box, fromAbove ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentIndex(), index);
}

// Clicks the button of `window` captioned `caption` (mnemonic ampersands included).
inline void clickButton(const QObject &window, const QString &caption)
{
    const QList<QAbstractButton *> buttons = window.findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == caption) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button captioned %1").arg(caption)));
}
