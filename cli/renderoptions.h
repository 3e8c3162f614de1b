// The command line of `quill render`, parsed and checked before anything is loaded.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

enum class OutputFormat { Pdf, Png, Text, Json };

struct AliasDefinition {
    QString name;
    QString location; // sqlite:PATH or postgres:key=value;...
};

struct RenderOptions {
    QString reportFile;
    QString output;
    OutputFormat format = OutputFormat::Pdf;
    int firstPage = 1; // 1-based, inclusive
    int lastPage = 0; // 0: to the last page
    int dpi = 96;
    QList<AliasDefinition> aliases;
    std::optional<QDate> date;
    bool progress = false;

    // Parses the arguments after "render". Returns nullopt and sets *error for unusable ones.
    // Without --format the output file's extension decides (.png, .txt, .json; else PDF).
    static std::optional<RenderOptions> parse(const QStringList &arguments, QString *error);
};
