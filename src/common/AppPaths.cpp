/*
 * Keeps the program folder in one file-local string. Every other path is built from it on each
 * call, so all of them follow the latest setProgramDir.
 */
#include "common/AppPaths.h"

#include <QDir>

namespace {
QString programDirectory;
}

// A relative dir is resolved against the current directory at the time of the call, so later
// directory changes do not move the paths.
void AppPaths::setProgramDir(const QString& dir) { programDirectory = QDir(dir).absolutePath(); }

QString AppPaths::programDir() { return programDirectory; }

QString AppPaths::dataDir() { return programDirectory + QStringLiteral("/data"); }

QString AppPaths::databasePath() { return dataDir() + QStringLiteral("/data.mdb"); }

QString AppPaths::iniPath() { return programDirectory + QStringLiteral("/配置文件.ini"); }

QString AppPaths::logPath() { return programDirectory + QStringLiteral("/日志/marovell.log"); }

QString AppPaths::topPicturePath() { return dataDir() + QStringLiteral("/stp.png"); }

QString AppPaths::bottomPicturePath() { return dataDir() + QStringLiteral("/xtp.png"); }
