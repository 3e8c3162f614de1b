// The separators, patterns and names that the number and date routines format with.
//
// The Windows version took these from the Windows locale when the program started. Here the
// defaults are fixed to what an English (United States) Windows system yields, and the machine's
// locale is never read: a report prints the same on every machine. The run changes the process-wide
// settings (a "Date" label with a Format replaces ShortDateFormat for everything formatted
// afterwards), so they live in one object that the routines read when no settings are passed.
//
// The current settings are not synchronised: like the framework's globals, change them only
// from the thread that runs reports, and not while another thread is formatting.
#pragma once

#include <QChar>
#include <QString>

#include <array>

struct FormatSettings {
    QChar DecimalSeparator = u'.';
    // Printed between digit groups; a null character prints nothing.
    QChar ThousandSeparator = u',';
    // Printed for every "/" of a date pattern; a null character prints nothing.
    QChar DateSeparator = u'/';
    // Printed for every ":" of a date pattern; a null character prints nothing.
    QChar TimeSeparator = u':';

    // Date and time patterns in FormatDateTime syntax (letters are case-insensitive).
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");

    // Index 0 is January.
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    std::array<QString, 12> LongMonthNames
        = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
           QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
           QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
           QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Index 0 is Sunday.
    std::array<QString, 7> ShortDayNames = {
        QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    std::array<QString, 7> LongDayNames
        = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
           QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
           QStringLiteral("Saturday")};

    // For reading two-digit years: they fall within the hundred years that begin this many
    // years before the current year (0 keeps them in the current century).
    int TwoDigitYearCenturyWindow = 50;

    friend bool operator==(const FormatSettings &, const FormatSettings &) = default;

    // The process-wide settings that the routines use when none are passed.
    static const FormatSettings &current();
    static void setCurrent(const FormatSettings &settings);
};

// Restores the process-wide settings it found when it goes out of scope, so that a test or a
// run that changes them leaves nothing behind.
class FormatSettingsGuard {
public:
    FormatSettingsGuard() : m_saved(FormatSettings::current()) { }
    ~FormatSettingsGuard() { FormatSettings::setCurrent(m_saved); }

    FormatSettingsGuard(const FormatSettingsGuard &) = delete;
    FormatSettingsGuard &operator=(const FormatSettingsGuard &) = delete;

private:
    FormatSettings m_saved;
};
