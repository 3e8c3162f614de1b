// `quill serve`: the reports of a folder over HTTP (QuillServer), until SIGTERM or SIGINT.
#pragma once

#include <QStringList>

// The arguments after "serve"; returns the exit status.
int serveCommand(const QStringList &arguments);
