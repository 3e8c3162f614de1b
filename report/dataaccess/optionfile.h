// The password of a MariaDB alias from an option file, the client's own format: "[group]"
// lines start a group, "key = value" or "key=value" lines belong to it, "#" and ";" start
// comments, a value may be quoted with ' or " (and then keeps its blanks and a "#"). Only the
// [client] and [client-mariadb] groups are read, as the MariaDB client reads them; "!include"
// lines are not followed.
#pragma once

#include <QString>

#include <optional>

class OptionFile {
public:
    // The `password` of the file's client groups (a later group wins); nothing when the file
    // cannot be read or names no password.
    static std::optional<QString> password(const QString &path);
    // ~/.my.cnf
    static QString defaultPath();
};
