// The peak resident set of this process so far, in kilobytes (VmHWM); -1 where it cannot be read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline long peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
