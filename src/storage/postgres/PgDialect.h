#pragma once

#include <QString>

// SQL as the Jet translation writes it for SQLite, in PostgreSQL's dialect:
// placeholders ?N become $N, quoted names take the lower case that unquoted
// names fold to (Jet names ignore case), and like ignores case as it does in
// the file. Nothing inside a text literal changes. The page walk looks its
// rows up by key.
QString postgresDialect(const QString& sql);

// The first table named after "insert into" in a Jet statement, else empty.
QString insertedTable(const QString& jetStatement);

// A Jet column type (double, single, short, integer, datetime, bit,
// varchar(n), decimal(p,s)) as a column type of our PostgreSQL schema.
QString postgresColumnType(const QString& jetType);
