#pragma once

#include <QString>
#include <QtMessageHandler>

// A log file that never grows past `maxBytes`: when a line would not fit, the
// file becomes <path>.1 (an older .1 becomes .2, and so on) and a fresh one is
// begun, keeping `files` files in all. The folder is made at the first line,
// so a shop without faults has no log at all.
class RotatingLogFile {
public:
    explicit RotatingLogFile(QString path, qint64 maxBytes = 1024 * 1024, int files = 3);
    bool append(const QByteArray& line);

private:
    void rotate();
    QString m_path;
    qint64 m_maxBytes;
    int m_files;
};

// While it lives, warnings and worse (of every category, Qt's own too) are
// also appended to a rotating log file with their time and category, so a
// fault can be diagnosed after the fact. Every message still reaches the
// handler installed before, which prints it as usual. One at a time.
class WarningLog {
public:
    explicit WarningLog(const QString& path);
    ~WarningLog();
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

private:
    QtMessageHandler m_previous;
};

// Debug and info messages of our categories are off unless asked for, here
// (--verbose) or by QT_LOGGING_RULES, which wins over this.
void EnableVerboseLogging();
