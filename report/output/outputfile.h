// An output file written completely or not at all.
//
// An export writes its whole result to path() and then calls commit(), which puts the result
// under the target's name:
//  - a regular file, or a name not taken yet, is written to a temporary file beside the target
//    and renamed over it once complete, so the name never holds a half-written file and an
//    existing file stays as it was when writing fails (a link is followed, the file it names is
//    replaced, and a replaced file keeps its permissions);
//  - a target that exists and is not a regular file (a device such as /dev/stdout or /dev/full,
//    a pipe) is written to a temporary file in the system's temporary folder and then copied to
//    it, since nothing may be created beside a device node or renamed over it.
// Whatever is not committed is removed when the object goes, or when a signal ends the process
// (see SignalCleanup). Errors read "NAME: reason".
//
// A writer that streams its result (pages written while a run builds them) opens the output
// instead: open() prepares and opens path() as device(), flush() hands what was written so far
// to the system (so that a reader of the temporary file, or of a pipe, sees the first page
// early), finish() completes and commits. An output made on an open device (standard output)
// takes the bytes as they come: there is nothing to rename or remove.
#pragma once

#include <QByteArray>
#include <QString>

#include "signalcleanup.h"

#include <memory>

class QFile;
class QIODevice;

class OutputFile {
public:
    explicit OutputFile(const QString &target);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Creates the (empty) temporary file; false with *error when it cannot be created.
    bool prepare(QString *error);
    // Where the export writes, after prepare().
    QString path() const { return m_temporary; }
    QString target() const { return m_target; }
    // False with *error when the result cannot be put under the target's name; the temporary
    // file is gone either way.
    bool commit(QString *error);
    // Removes the temporary file without touching the target.
    void discard();

    // An output onto an open device, not owned; `shownName` names it in messages.
    OutputFile(QIODevice *device, const QString &shownName);

    // prepare() and path() opened for writing (an open device: whether it takes bytes).
    bool open(QString *error);
    // Where a streaming writer writes, after open().
    QIODevice *device() const { return m_device; }
    // Hands the bytes written so far to the system.
    bool flush(QString *error);
    // Everything written reached the file, which is closed and committed (a device: flushed).
    bool finish(QString *error);

    // prepare(), the bytes, commit().
    static bool write(const QString &target, const QByteArray &bytes, QString *error);
    // Why writing to `file`, a temporary file of path(), failed. A write cut short by a full
    // disk or a size limit leaves no reason in the file's error, so one more byte is written to
    // learn it from the system (the file is discarded anyway).
    static QString failureReason(QFile &file);

private:
    bool copyToTarget(QString *error);

    QString m_target;
    QString m_destination; // the file a rename replaces: the target, or the file a link names
    QString m_temporary;
    SignalCleanup m_temporaryCleanup; // holds m_temporary while it exists
    bool m_throughCopy = false;
    QIODevice *m_device = nullptr; // what a streaming writer writes to
    std::unique_ptr<QFile> m_file; // path(), opened by open()
    bool m_external = false; // m_device was given, not opened here
};
