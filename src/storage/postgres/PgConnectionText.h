#pragma once

#include <QString>

// How the program is told which server database to use: a postgresql://
// URI, key=value connection text, or the name of a service in the user's
// libpq service file.

// The text handed to libpq: a bare name becomes service=NAME.
QString PgConnectionText(const QString& database);

// Why the text cannot be used, or empty when it can: it does not read as
// connection text, or it holds a password (passwords live in libpq's
// password file or service file, never in our settings or on the command
// line). The text itself is never repeated, so no password is shown.
QString PgConnectionTextFault(const QString& database);

// The server and database the text names, as the operator may be told
// before any connection was made: user@host:port/database with the parts
// given, never a password.
QString PgServerName(const QString& database);
