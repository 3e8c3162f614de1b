// The conversion error of the run-time text routines (StrToFloat, FormatDateTime and the like).
//
// what() carries the message in UTF-8 for std::exception handlers; message() gives it back as
// the QString it was built from, for the places that show it to the user.
#pragma once

#include <QString>

#include <stdexcept>

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
