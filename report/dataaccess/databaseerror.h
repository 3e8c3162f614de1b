// EDatabaseError: every failure of the dataset layer (a database that cannot be opened, a
// table or field that does not exist, a query the server refuses, a filter that does not
// parse). The message is complete user text: it names the dataset, alias or file concerned
// and, where a driver failed, the driver's own reason.
#pragma once

#include "quillglobal.h"

#include <QString>

#include <stdexcept>

class QUILL_REPORTS_EXPORT EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The connection to the database went away while it was in use (the server stopped or the
// network failed): what was read so far is all there is. The message names the dataset, the
// database and the driver's reason.
class EConnectionLost : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// An operation on a dataset that is not open (walking it, asking for a field that only an open
// dataset has). A run tells it apart from other failures: once a dataset failed to open, what
// follows from its being closed says nothing new.
class TDataSet;
class QUILL_REPORTS_EXPORT EDataSetClosed : public EDatabaseError {
public:
    EDataSetClosed(const QString &message, const TDataSet *dataSet)
        : EDatabaseError(message), m_dataSet(dataSet)
    {
    }
    const TDataSet *dataSet() const { return m_dataSet; }

private:
    const TDataSet *m_dataSet;
};
