// EFilterError: a filter expression that does not parse or names something it may not.
// position() is the 1-based character position in the filter text where the fault lies;
// the message already names it.
#pragma once

#include "databaseerror.h"
#include "quillglobal.h"

class QUILL_REPORTS_EXPORT EFilterError : public EDatabaseError {
public:
    EFilterError(const QString &reason, int position)
        : EDatabaseError(
            QStringLiteral("Invalid filter at position %1: %2").arg(position).arg(reason)),
          m_position(position), m_reason(reason)
    {
    }
    int position() const { return m_position; }
    QString reason() const { return m_reason; }

private:
    int m_position;
    QString m_reason;
};
