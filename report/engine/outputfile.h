// OutputFile: where a page writer's bytes go.
//
// A named file is written under a temporary name beside it and takes its name only when it
// is complete (commit), so a failed or abandoned output never leaves a partial file under the
// target's name. An open device (standard output) takes the bytes as they come.
#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

class OutputFile {
public:
    // The file `fileName`.
    explicit OutputFile(const QString &fileName) : m_name(fileName) { }
    // An open device, not owned; `shownName` names it in messages.
    OutputFile(QIODevice *device, const QString &shownName)
        : m_name(shownName), m_device(device) { }

    bool open();
    // Valid after open().
    QIODevice *device() const { return m_device; }
    // Hands what was written so far to the system, so that readers of the file see it.
    bool flush();
    // The output is complete: the file takes its name. False when anything failed.
    bool commit();
    // Drops the file (a device keeps what it was given).
    void cancel();

    const QString &name() const { return m_name; }
    QString errorString() const;

private:
    QString m_name;
    QIODevice *m_device = nullptr;
    std::unique_ptr<QSaveFile> m_file;
};
