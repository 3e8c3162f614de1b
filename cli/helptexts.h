// The texts `quill --help`, `quill help COMMAND` and a usage error print, translatable in the
// "quill" context.
#pragma once

#include <QtGlobal>

namespace HelpTexts {

// main's render help prints this with an extra newline, then RenderHelp, so a blank line separates
// the two. The options it lists are meant to match the ones RenderOptions::parse accepts.
inline constexpr const char *RenderUsage = QT_TRANSLATE_NOOP(
    "quill",
    "usage: quill render REPORT.qlr|- -o OUT|- [--format F] [--pages A-B] [--dpi N]\n"
    "                    [--csv-separator C] [--pdf-engine E] [--alias NAME=TARGET]...\n"
    "                    [--aliases FILE] [--date DATE] [--progress] [--quiet]\n");

// main prints this on stderr after every unusable-argument message and when quill gets no command
// at all. The marker only records the text for translation; QCoreApplication::translate looks it
// up in the same "quill" context when it is printed.
inline constexpr const char *Usage = QT_TRANSLATE_NOOP(
    "quill",
    "usage: quill render REPORT.qlr|- -o OUT|- [OPTIONS]   (quill help render)\n"
    "       quill info REPORT.qlr\n"
    "       quill check REPORT.qlr [--alias NAME=TARGET]...\n"
    "       quill serve --reports DIR [OPTIONS]           (quill help serve)\n"
    "       quill help [COMMAND] | --help | --version\n");

// Shown on stdout for quill --help, -h and a bare quill help. The exit statuses it lists are the
// values main returns as ExitOk, ExitRunFailed and ExitUnusable.
inline constexpr const char *GeneralHelp = QT_TRANSLATE_NOOP(
    "quill",
    "quill: renders Quill Reports report files (.qlr) without a window, and describes them.\n"
    "\n"
    "Commands:\n"
    "  render   render a report to PDF, PNG, text, JSON, XLSX, CSV, HTML or SVG\n"
    "  info     print a report file's objects, datasets and band records\n"
    "  check    find what a report would print other than its author thinks\n"
    "  serve    render the reports of a folder for HTTP clients\n"
    "  help     this text, or a command's (quill help render)\n"
    "\n"
    "Options: --help (-h) prints this text, --version the version.\n"
    "Exit status: 0 the run completed cleanly; 1 it completed with an error code or message,\n"
    "or the output could not be written; 2 unusable arguments or a report that does not load.\n");

// Users read the format list and option defaults here in place of the parser, so changing
// RenderOptions::parse means changing this text too. The parser also takes text and htm as format
// names, and its --dpi bounds of 10 to 1200 appear only in its error message.
inline constexpr const char *RenderHelp = QT_TRANSLATE_NOOP(
    "quill",
    "Renders a report headless.\n"
    "\n"
    "  REPORT.qlr        the report file; - reads it from standard input (its databases are\n"
    "                    then found relative to the working directory)\n"
    "  -o, --output OUT  the output file; - writes to standard output (not for png, svg)\n"
    "  --format F        the format; without it the extension of OUT decides, other\n"
    "                    extensions are refused:\n"
    "                      pdf   the pages as printed, text selectable\n"
    "                      png   one image per page: OUT-01.png, OUT-02.png...\n"
    "                      txt   each page's texts in reading order, pages split by form feeds\n"
    "                      json  the stored pages: every text and picture with its position\n"
    "                      xlsx  one worksheet shaped like the data, typed cells\n"
    "                      csv   the worksheet's columns and rows, numbers and ISO dates plain\n"
    "                      html  one self-contained web page holding every page\n"
    "                      svg   one SVG image per page: OUT-01.svg, OUT-02.svg...\n"
    "  --pages A-B       only pages A to B (also A- and A); pages past the last one are an\n"
    "                    error\n"
    "  --dpi N           resolution of PNG pages (96)\n"
    "  --csv-separator C the CSV field separator (,), such as ; or the word tab\n"
    "  --pdf-engine E    quill (the default) or qt: PDFs through the PDF engine Qt brings,\n"
    "                    as earlier versions wrote them (kept for one release, to compare)\n"
    "  --alias NAME=TARGET  a database alias: sqlite:PATH, postgres:host=...;dbname=... or\n"
    "                    mysql:host=...;dbname=... (also mysql:socket=PATH;...)\n"
    "  --aliases FILE    an aliases file read before the report folder's quill-aliases.ini\n"
    "  --date DATE       the date a dated query asks for, as YYYY-MM-DD or in the short date\n"
    "                    format; without it a date line is read from standard input when\n"
    "                    that is not a terminal, and asked for when it is\n"
    "  --progress        a progress line on stderr while pages are built and written\n"
    "  -q, --quiet       no \"wrote N pages to OUT\" line on stderr after the run\n"
    "  -h, --help        this text\n");

// Printed both for info --help and for help info. It carries its own usage line, unlike the render
// and check help texts, which follow a separate usage text.
inline constexpr const char *InfoHelp
    = QT_TRANSLATE_NOOP("quill",
                        "usage: quill info REPORT.qlr\n"
                        "\n"
                        "Prints the report's objects in text form, then its datasets and "
                        "band records.\n");

// checkCommand prints this on stderr after each unusable-argument message, and on stdout ahead of
// CheckHelp for --help, which quill help check also reaches.
inline constexpr const char *CheckUsage
    = QT_TRANSLATE_NOOP("quill", "usage: quill check REPORT.qlr [--alias NAME=TARGET]...\n");

// The exit statuses listed here are checkcommand.cpp's ExitClean, ExitFindings and ExitUnusable.
// The two options match the only ones checkCommand's loop accepts.
inline constexpr const char *CheckHelp = QT_TRANSLATE_NOOP(
    "quill",
    "Checks a report without running it, and prints one line per finding: the band, the\n"
    "label or table, what the run would do and what to change. It finds totals that the\n"
    "band's walk never accumulates, fields of tables a band's walk does not reach, bands\n"
    "the run never prints, group rules, formulas, links, tables and fields that are wrong,\n"
    "and labels outside their band. Tables and fields are checked against the databases\n"
    "when these can be read. The report is not changed.\n"
    "\n"
    "  --alias NAME=TARGET  a database alias, as for quill render; may be repeated\n"
    "  -h, --help           this text\n"
    "\n"
    "Exit status: 0 no findings; 1 findings; 2 unusable arguments or a report file that\n"
    "does not exist or does not load.\n");

// ServeHelp repeats these two lines word for word at its top, so a change to the serve options
// touches both texts.
inline constexpr const char *ServeUsage = QT_TRANSLATE_NOOP(
    "quill",
    "usage: quill serve --reports DIR [--listen HOST:PORT] [--aliases FILE] [--workers N]\n"
    "                   [--queue N] [--timeout S] [--token-file F]\n");

// Printed on stdout by quill help serve.
inline constexpr const char *ServeHelp = QT_TRANSLATE_NOOP(
    "quill",
    "usage: quill serve --reports DIR [--listen HOST:PORT] [--aliases FILE] [--workers N]\n"
    "                   [--queue N] [--timeout S] [--token-file F]\n"
    "\n"
    "Serves the reports of a folder over HTTP. Each render runs in a process of its own, as\n"
    "quill render does; the clients name a report and a format, nothing else.\n"
    "\n"
    "  --reports DIR      the folder whose .qlr files are served (not its subfolders)\n"
    "  --listen HOST:PORT the address to listen on (127.0.0.1:8470)\n"
    "  --aliases FILE     the aliases file the reports' databases are found with\n"
    "  --workers N        renders at once (the number of processors)\n"
    "  --queue N          renders waiting for a worker before requests are refused (64)\n"
    "  --timeout S        seconds a render may take before it is ended (300)\n"
    "  --token-file F     every request but /healthz needs \"Authorization: Bearer TOKEN\"\n"
    "                     with the token this file holds\n"
    "  -h, --help         this text\n"
    "\n"
    "Routes:\n"
    "  GET /reports                     the reports as JSON: name, title, datasets, date\n"
    "  GET /reports/NAME.FORMAT         renders NAME.qlr as pdf, txt, json, xlsx, csv or html;\n"
    "      ?date=YYYY-MM-DD&pages=A-B   the date a dated query asks for, a page range\n"
    "  GET /healthz                     200 while the server takes requests\n"
    "  GET /metrics                     counters in the Prometheus text format\n"
    "Errors are application/problem+json: 400 bad arguments, 401 no or a wrong token,\n"
    "404 unknown report, 422 the run reported an error, 429 queue full, 503 shutting down,\n"
    "504 timed out. SIGTERM stops accepting, lets the renders in flight end, then exits 0.\n");

} // namespace HelpTexts
