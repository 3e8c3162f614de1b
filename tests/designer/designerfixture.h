// What the designer tests share: a designer window whose settings and history files live in a
// temporary directory, the unit state reset, a scripted prompts double, and small report files.
#pragma once

#include "designersettings.h"
#include "opform.h"
#include "quillreports.h"
#include "repform.h"
#include "reportbuilder.h"
#include "reportfile.h"
#include "scopedprompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

inline void resetDesignerState()
{
    RepUnit::RepForm = nullptr;
    RepUnit::RepFileName.clear();
    RepUnit::LoadName.clear();
    RepUnit::RepChanged = false;
    RepUnit::RepBusy = false;
    RepUnit::RepPreview = nullptr;
    RepUnit::BackCount = 0;
    OpUnit::BackTime = 5;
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
    DesignerFixture()
    {
        resetDesignerState();
        DesignerFiles::setSettingsDirectoryOverride(dir.path());
    }
    ~DesignerFixture()
    {
        form.reset();
        DesignerFiles::setSettingsDirectoryOverride(QString());
        resetDesignerState();
    }

    TRepForm &open()
    {
        form = std::make_unique<TRepForm>();
        RepUnit::RepForm = form.get();
        return *form;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("QuillRep.Ini")); }
    QString historyFile() const { return path(QStringLiteral("HistFile.Mnu")); }

    QTemporaryDir dir;
    ScopedPrompts<> prompts;
    std::unique_ptr<TRepForm> form;
};
