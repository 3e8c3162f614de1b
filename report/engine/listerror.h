// EListError: an index outside a list of the report (its table list, the run's detail bands),
// with the framework's message "List index out of bounds (N)".
#pragma once

#include <QString>

#include <stdexcept>

class EListError : public std::out_of_range {
public:
    explicit EListError(qsizetype index)
        : std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString())
    {
    }
};
