// quill check: the report check on the command line.
#pragma once

#include <QStringList>

// Runs `quill check` with the arguments after "check": prints each finding on standard output,
// one line each, and answers the exit status: 0 no findings, 1 findings, 2 unusable arguments
// or a report file that does not load.
int checkCommand(const QStringList &arguments);
