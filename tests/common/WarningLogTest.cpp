/*
 * Checks that a WarningLog, while it lives, writes warning and critical messages to its file yet
 * passes every message on to the handler installed before it. It also checks that the program's
 * categories stay quiet below warnings until EnableVerboseLogging, and that RotatingLogFile keeps
 * each file under its size limit and only the newest files. The first test installs a recording
 * handler before making the log and restores the original afterwards.
 */
#include "common/LogCategories.h"
#include "common/WarningLog.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// File scope because a QtMessageHandler is a plain function pointer and cannot capture; the test
// clears it first, since it outlives each test.
QStringList seen; // what the handler installed before the log received
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message) { seen << message; }

} // namespace

TEST(WarningLog, WarningsLandInTheFileAndStillReachTheHandlerBefore)
{
    QTemporaryDir dir;
    // The subfolder does not exist beforehand and has a non-ASCII name; the log is expected to
    // create its file there.
    const QString path = dir.path() + QStringLiteral("/日志/marovell.log");
    seen.clear();
    const QtMessageHandler original = qInstallMessageHandler(recordingHandler);
    {
        // The braces bound the log's lifetime: the warning after them must reach the handler but
        // not the file.
        const WarningLog log(path);
        qCDebug(lcStorage) << "a debug line";
        qInfo() << "an info line";
        // Debug and info messages pass without creating the file.
        EXPECT_FALSE(QFile::exists(path)) << "no fault, no log file";
        qCWarning(lcStorage) << "commit failed:" << "disk full";
        qCritical() << "second";
    }
    qWarning() << "after the log closed";
    qInstallMessageHandler(original);

    const QString text = QString::fromUtf8(contents(path));
    // Each line ends with the level, the category name (default for the uncategorised qCritical)
    // and the message.
    EXPECT_TRUE(text.contains(QStringLiteral(" warning marovell.storage: commit failed: disk full\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" critical default: second\n"))) << text.toStdString();
    EXPECT_EQ(text.count(u'\n'), 2) << "debug, info and messages after it closed stay out";
    // Our categories are quiet below warnings by default.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("an info line"), QStringLiteral("commit failed: disk full"),
                                 QStringLiteral("second"), QStringLiteral("after the log closed")}));
}

TEST(WarningLog, VerboseSwitchesOnDebugOfOurCategories)
{
    // Listed in the same order as the names expected below.
    const QLoggingCategory* const categories[] = {&lcApp(),      &lcBackup(),  &lcCustomers(), &lcHistory(), &lcOrder(),
                                                  &lcPrinting(), &lcReceipt(), &lcReference(), &lcReports(), &lcStorage()};
    QStringList names;
    for (const QLoggingCategory* category : categories) {
        names << QString::fromLatin1(category->categoryName());
        EXPECT_FALSE(category->isDebugEnabled()) << category->categoryName();
        EXPECT_FALSE(category->isInfoEnabled()) << category->categoryName();
        EXPECT_TRUE(category->isWarningEnabled()) << category->categoryName();
    }
    EXPECT_EQ(names, QStringList({"marovell.app", "marovell.backup", "marovell.customers", "marovell.history",
                                  "marovell.order", "marovell.printing", "marovell.receipt", "marovell.reference",
                                  "marovell.reports", "marovell.storage"}));
    EnableVerboseLogging();
    for (const QLoggingCategory* category : categories) {
        EXPECT_TRUE(category->isDebugEnabled()) << category->categoryName();
        EXPECT_TRUE(category->isInfoEnabled()) << category->categoryName();
    }
    // A rule such as QT_LOGGING_RULES gives switches one subsystem alone.
    QLoggingCategory::setFilterRules(QStringLiteral("marovell.history.debug=true"));
    EXPECT_TRUE(lcHistory().isDebugEnabled());
    EXPECT_FALSE(lcStorage().isDebugEnabled());
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcStorage().isDebugEnabled());
}

TEST(RotatingLogFile, KeepsItsFilesUnderTheLimitAndDropsTheOldest)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/marovell.log");
    RotatingLogFile log(path, 100, 3);
    for (int i = 0; i < 12; ++i) {
        // Each line is 33 bytes, so three (99) fit under 100 and a fourth starts a new file;
        // twelve lines fill four files, 0-2, 3-5, 6-8 and 9-11, and with three kept the first is
        // dropped.
        const QByteArray line = QStringLiteral("line %1 ........................\n").arg(i, 2, 10, QChar(u'0')).toUtf8();
        ASSERT_EQ(line.size(), 33);
        ASSERT_TRUE(log.append(line));
    }

    // Three lines to a file, so the newest three files hold lines 3 to 11.
    const struct {
        const char* suffix;
        const char* first;
        const char* last;
    } files[] = {{"", "line 09", "line 11"}, {".1", "line 06", "line 08"}, {".2", "line 03", "line 05"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.suffix);
        const QByteArray text = contents(path + QString::fromUtf8(f.suffix));
        EXPECT_LE(text.size(), 100);
        EXPECT_TRUE(text.startsWith(f.first)) << text.toStdString();
        EXPECT_TRUE(text.contains(f.last)) << text.toStdString();
    }
    // Only the three kept files remain; the oldest was removed, not left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}
