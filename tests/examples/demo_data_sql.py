#!/usr/bin/env python3
"""Writes the tables of an SQLite demo database as SQL statements for a database server.

Usage: python3 demo_data_sql.py DEMO.sqlite postgres|mariadb > demo.sql

The tests load the example reports' data into PostgreSQL and MariaDB with what this prints, so
that the examples can run over every engine from the same rows. Each statement stands on one
line and ends with ";". Column types are chosen so that each maps onto the field type its
SQLite declaration maps onto (MONEY and NUMERIC become exact decimals, GRAPHIC a binary column).
Only the Python standard library is used.
"""

import re
import sqlite3
import sys

TYPES = {
    # SQLite declared type: (PostgreSQL, MariaDB)
    "INTEGER": ("INTEGER", "INTEGER"),
    "SMALLINT": ("SMALLINT", "SMALLINT"),
    "REAL": ("DOUBLE PRECISION", "DOUBLE"),
    "NUMERIC": ("NUMERIC(9,4)", "DECIMAL(9,4)"),
    "MONEY": ("NUMERIC(12,2)", "DECIMAL(12,2)"),
    "DATE": ("DATE", "DATE"),
    "DATETIME": ("TIMESTAMP", "DATETIME"),
    "BOOLEAN": ("BOOLEAN", "BOOLEAN"),
    "GRAPHIC": ("BYTEA", "LONGBLOB"),
}
ROWS_PER_INSERT = 100


def quoted_name(name, engine="sqlite"):
    """PostgreSQL gets the demo's plain names bare, so that it folds them to lower case as the
    unquoted names of the reports' SQL are folded; the others keep their spelling quoted."""
    if engine == "postgres" and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
        return name
    return '"' + name.replace('"', '""') + '"'


def column_type(declared, engine):
    if declared.upper().startswith("VARCHAR"):
        return declared.upper()
    pair = TYPES.get(declared.upper())
    if pair is None:
        raise SystemExit(f"demo_data_sql.py: no mapping for the declared type {declared!r}")
    return pair[0] if engine == "postgres" else pair[1]


def literal(value, declared, engine):
    if value is None:
        return "NULL"
    if isinstance(value, bytes):
        return ("'\\x" + value.hex() + "'") if engine == "postgres" else ("X'" + value.hex() + "'")
    if declared.upper() == "BOOLEAN":
        return "TRUE" if value else "FALSE"
    if isinstance(value, (int, float)):
        return repr(value)
    return "'" + str(value).replace("'", "''") + "'"


def statements(path, engine):
    con = sqlite3.connect(path)
    if engine == "mariadb":
        # Names quoted with " and no backslash escapes in text, as on the other engines.
        yield "SET SESSION sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES'"
    tables = [row[0] for row in con.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name")]
    for table in tables:
        columns = list(con.execute(f"PRAGMA table_info({quoted_name(table)})"))
        definitions = [f"{quoted_name(c[1], engine)} {column_type(c[2], engine)}"
                       for c in columns]
        key = [c[1] for c in sorted(columns, key=lambda c: c[5]) if c[5] > 0]
        if key:
            definitions.append("PRIMARY KEY(" + ", ".join(quoted_name(k, engine) for k in key)
                               + ")")
        yield f"CREATE TABLE {quoted_name(table, engine)}(" + ", ".join(definitions) + ")"
        declared = [c[2] for c in columns]
        rows = list(con.execute(f"SELECT * FROM {quoted_name(table)}"))
        for start in range(0, len(rows), ROWS_PER_INSERT):
            values = []
            for row in rows[start:start + ROWS_PER_INSERT]:
                values.append("(" + ", ".join(literal(v, d, engine)
                                              for v, d in zip(row, declared)) + ")")
            yield f"INSERT INTO {quoted_name(table, engine)} VALUES " + ", ".join(values)
    for (sql,) in con.execute("SELECT sql FROM sqlite_master WHERE type = 'index' "
                              "AND sql IS NOT NULL ORDER BY name"):
        yield re.sub(r"\s+", " ", sql)
    con.close()


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("postgres", "mariadb"):
        raise SystemExit(__doc__.splitlines()[2])
    for statement in statements(sys.argv[1], sys.argv[2]):
        print(statement + ";")


if __name__ == "__main__":
    main()
