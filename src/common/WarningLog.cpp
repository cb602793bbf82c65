/*
 * A Qt message handler formats each warning or worse into a timestamped line, hands it to one
 * process-wide RotatingLogFile, then passes the message on to the handler installed before. The
 * file and the previous handler are file-level state, set by the WarningLog constructor and
 * cleared by its destructor. A mutex serialises appends coming from several threads.
 */
#include "common/WarningLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

RotatingLogFile::RotatingLogFile(QString path, qint64 maxBytes, int files)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_files(files)
{
}

bool RotatingLogFile::append(const QByteArray& line)
{
    const QFileInfo info(m_path);
    // An empty file is never rotated, so a line longer than the limit on its own is still written
    // to a fresh file.
    if (info.exists() && info.size() > 0 && info.size() + line.size() > m_maxBytes)
        rotate();
    // The folder is made only here, at the first line written.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(line) == line.size();
}

void RotatingLogFile::rotate()
{
    const auto numbered = [this](int n) -> QString { return m_path + u'.' + QString::number(n); };
    // With files = 3, .2 is deleted, .1 becomes .2 and the current file becomes .1.
    QFile::remove(numbered(m_files - 1));
    for (int n = m_files - 2; n >= 1; --n)
        QFile::rename(numbered(n), numbered(n + 1));
    if (m_files > 1)
        QFile::rename(m_path, numbered(1));
    else
        QFile::remove(m_path);
}

namespace {

QMutex logMutex;
std::unique_ptr<RotatingLogFile> logFile; // guarded by logMutex
QtMessageHandler previousHandler = nullptr;

const char* severityName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A warning raised while writing the log itself must not write again.
    static thread_local bool writing = false;
    // Debug and info messages go only to the previous handler, never to the file.
    if (type != QtDebugMsg && type != QtInfoMsg && !writing) {
        writing = true;
        const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' '
            + severityName(type) + ' ' + (context.category ? context.category : "default") + ": "
            + message.toUtf8() + '\n';
        {
            QMutexLocker locker(&logMutex);
            if (logFile)
                logFile->append(line);
        }
        writing = false;
    }
    // Every type is passed on, debug included, so console output stays as it was.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

WarningLog::WarningLog(const QString& path)
{
    {
        QMutexLocker locker(&logMutex);
        logFile = std::make_unique<RotatingLogFile>(path);
    }
    m_previous = qInstallMessageHandler(handleMessage);
    previousHandler = m_previous;
}

WarningLog::~WarningLog()
{
    // The handler found at construction is put back before the file is released.
    qInstallMessageHandler(m_previous);
    QMutexLocker locker(&logMutex);
    logFile.reset();
}

void EnableVerboseLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("marovell.*=true"));
}
