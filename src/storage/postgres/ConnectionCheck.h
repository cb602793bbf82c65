#pragma once

#include <QString>

struct ServerAddress;

// What stopped a connection to a database server, in the terms an operator
// can act on.
enum class ConnectionProblem {
    None,
    HostUnknown,          // the host name does not resolve
    Unreachable,          // nothing answers at the host and port (or socket)
    PasswordMissing,      // the server asks a password and none was given or stored
    AuthenticationFailed, // wrong user name or password
    NotAllowed,           // the server's pg_hba.conf admits no such connection
    DatabaseMissing,      // no database of that name on the server
    TlsRequired,          // the server admits encrypted connections only
    TlsUnavailable,       // encryption required, the server offers none
    TlsCertificate,       // the server's certificate could not be verified
    TimedOut,             // no answer within the connect limit
    Other,
};

// The problem a failed connection's message from libpq names. Server
// errors are told by their SQLSTATE (the message made with verbose errors);
// libpq's own by their text, in English or as its Chinese translation reads.
ConnectionProblem ClassifyConnectionFailure(const QString& message);

// What the operator is told: "连接成功。" or what failed and what to check.
// `message` is libpq's, quoted for a problem of no known kind.
QString ConnectionProblemText(ConnectionProblem problem, const ServerAddress& address, int connectSeconds,
                              const QString& message);

struct ConnectionCheck {
    ConnectionProblem problem = ConnectionProblem::None;
    QString message; // libpq's, empty on success
};

// Connects to the server once and closes again, within `connectSeconds`
// (a host that never answers is given up at the limit). `password`, when
// not empty, is given to libpq for this connection only, in memory;
// without one libpq reads its password file as at a start.
ConnectionCheck CheckServerConnection(const ServerAddress& address, const QString& password, int connectSeconds);
