#pragma once

#include <QString>

struct ServerAddress;

// The user's libpq password file: $PGPASSFILE, else ~/.pgpass.
QString PgPassFilePath();

// Stores `password` for the address's host, port, database and user in the
// password file at `path`: a line for exactly those four is replaced, the new
// line goes first (so no earlier wildcard line shadows it), every other line
// stays as it was. The file is written whole through a temporary file and
// left readable by its owner only (libpq ignores a looser one). False with
// the reason in *error; the password itself is never part of a reason.
bool StorePgPassword(const QString& path, const ServerAddress& address, const QString& password, QString* error);

// One field of a password file line, with ':' and '\' escaped as libpq reads them.
QString PgPassField(const QString& text);
