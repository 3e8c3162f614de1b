// What the designer tests share: a designer window whose settings and history files live in a
// temporary directory, a scripted prompts double, small report files, and the window's surface
// and timer reached as its user reaches them.
#pragma once

#include "designersettings.h"
#include "namedactions.h"
#include "opform.h"
#include "quillreports.h"
#include "repform.h"
#include "reportbuilder.h"
#include "reportfile.h"
#include "scopedprompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <memory>

// The design surface the window shows now (New and Load replace it).
inline TReportEditor *surface(const TRepForm &form)
{
    const QList<QWidget *> shown
        = control<QWidget>(form, "ScrollBox1")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *widget : shown) {
        if (auto *report = dynamic_cast<TReportEditor *>(widget))
            return report;
    }
    return nullptr;
}

// One second of the window's backup timer, as the timer's own event delivers it.
inline void tick(TRepForm &form)
{
    QTimer *timer = control<QTimer>(form, "Timer1");
    QVERIFY(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// A report of two bands, the first with two text labels.
inline std::unique_ptr<TReportEditor> smallReport(bool readOnly = false)
{
    ReportBuilder builder(QString(), QStringLiteral("Arial"), 10);
    TRepEdit *header = builder.band(Header, 60);
    builder.caption(header, QStringLiteral("Title"), {10, 10, 80, 18});
    builder.caption(header, QStringLiteral("Subtitle"), {10, 30, 80, 18});
    builder.band(DetailBand, 40);
    builder.report().RepReadOnly = readOnly;
    return builder.take();
}

inline QString saveSmallReport(const QString &fileName, bool readOnly = false)
{
    std::unique_ptr<TReportEditor> report = smallReport(readOnly);
    const ReportFileResult saved = ReportFile::Save(*report, fileName, PrinterSettingsRecord());
    Q_ASSERT(saved.code == Errors::erNone);
    return fileName;
}

inline QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesignerFixture {
public:
    DesignerFixture() { DesignerFiles::setSettingsDirectoryOverride(dir.path()); }
    ~DesignerFixture()
    {
        form.reset();
        DesignerFiles::setSettingsDirectoryOverride(QString());
    }

    TRepForm &open()
    {
        form = std::make_unique<TRepForm>();
        return *form;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("QuillRep.Ini")); }
    QString historyFile() const { return path(QStringLiteral("HistFile.Mnu")); }

    QTemporaryDir dir;
    ScopedPrompts<> prompts;
    std::unique_ptr<TRepForm> form;
};
