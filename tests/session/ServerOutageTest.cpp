// The shop's server going away while a till settles: a server of the test's
// own, since stopping the run's shared one would break the other tests.
#include "storage/postgres/PgSchema.h"
#include "support/PgTestServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TillSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A PostgreSQL server in a temporary folder (.ci/postgres), stopped and
// removed again at the end.
class PrivateServer {
public:
    ~PrivateServer()
    {
        if (!m_uri.isEmpty())
            run(QStringLiteral("stop"));
    }
    bool start(QString* why)
    {
        m_dir.setAutoRemove(false); // the script removes it when it stops the server
        const QByteArray out = run(QStringLiteral("start"), why);
        m_uri = QString::fromUtf8(out).trimmed();
        return !m_uri.isEmpty();
    }
    QString uri() const { return m_uri; }
    // Stops it at once, as a crash or a power cut would; resume() starts it again.
    bool halt() { return m_uri.isEmpty() || !run(QStringLiteral("halt")).isNull(); }
    bool resume() { return !run(QStringLiteral("resume")).isNull(); }

private:
    // The script's output, or a null array when it failed.
    QByteArray run(const QString& action, QString* why = nullptr)
    {
        QProcess script;
        script.start(QStringLiteral("bash"), {QStringLiteral(MAROVELL_CI_POSTGRES), action, m_dir.path()});
        if (script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
            return script.readAllStandardOutput().append('\n');
        if (why)
            *why = QString::fromUtf8(script.readAllStandardError()).trimmed();
        return {};
    }

    QTemporaryDir m_dir;
    QString m_uri;
};

// A server stopped while the till is idle, then in the middle of a settle
// loop, and started again: every F12 that could not store its order says
// the server cannot be reached and keeps the order on the form; pressed
// again once the server is back it stores the order. No order is lost, none
// is stored twice, and the day's numbers have no gap.
TEST(ServerOutage, SettlesAcrossAServerStopLoseNothingAndStoreNothingTwice)
{
    PrivateServer server;
    QString why;
    if (!server.start(&why)) {
        if (PgTestServer::required())
            FAIL() << "CI=true but no PostgreSQL server of the test's own: " << why.toStdString();
        GTEST_SKIP() << "no PostgreSQL server of the test's own (initdb of PostgreSQL 15 as root or the "
                        "postgres user): "
                     << why.toStdString();
    }
    TestDataFolder folder;
    PgConnection db;
    ASSERT_TRUE(db.open(server.uri(), {1, 5}) && PreparePostgresShop(db, folder.iniPath()))
        << db.lastError().toStdString();
    ScriptedDialogs dialogs;
    TillSession till(db);
    OrderSession& session = till.session;
    OrderDraft& draft = till.draft();

    const QString unreachable = QStringLiteral("无法连接数据库服务器，订单仍保留在界面上，请检查网络或服务器后重新结算。");
    // The server stops while the till waits for the next F12: the till
    // learns it only from that F12.
    ASSERT_TRUE(draft.AddLine(QStringLiteral("王老吉"), QStringLiteral("1")));
    draft.setField(OrderField::Note, QStringLiteral("停机前"));
    ASSERT_TRUE(server.halt());
    for (int press = 0; press < 2; ++press) {
        session.SettleOrder();
        EXPECT_EQ(dialogs.messages().join(u'|'), unreachable);
        EXPECT_EQ(draft.lines().lineCount(), 1);
        dialogs.clear();
    }
    ASSERT_TRUE(server.resume());
    session.SettleOrder();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(draft.lines().lineCount(), 0);
    EXPECT_EQ(firstField(db, QStringLiteral("select count(*) from 存单 where 备注 = '停机前'")), QStringLiteral("1"));

    // Then stopped in the middle of a settle loop.
    // At least this many, and more until the outage is over.
    constexpr int kOrders = 20;
    std::atomic<int> settled{0};
    std::atomic<bool> outageDone{false};
    std::atomic<bool> givenUp{false};
    bool halted = false;
    bool resumed = false;
    std::thread outage([&] {
        while (settled < 5 && !givenUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (givenUp)
            return;
        halted = server.halt();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        resumed = server.resume();
        outageDone = true;
    });
    struct Join {
        std::thread& t;
        std::atomic<bool>& givenUp;
        ~Join()
        {
            givenUp = true;
            t.join();
        }
    } join{outage, givenUp};

    int failedSettles = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    int orders = 0;
    for (int i = 0; i < kOrders || !outageDone; ++i) {
        ASSERT_TRUE(draft.AddLine(QStringLiteral("王老吉"), QStringLiteral("1")));
        draft.setField(OrderField::Note, QStringLiteral("第%1单").arg(i));
        // F12 until the order is stored and printed, as a cashier would.
        for (session.SettleOrder(); draft.lines().lineCount() != 0; session.SettleOrder()) {
            ++failedSettles;
            ASSERT_LT(elapsed.elapsed(), 60000) << "order " << i << " still not stored";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        settled = orders = i + 1;
    }
    ASSERT_TRUE(halted && resumed);

    EXPECT_GT(failedSettles, 0);
    const QStringList told = dialogs.messages();
    EXPECT_EQ(told.size(), failedSettles);
    for (const QString& text : told)
        EXPECT_EQ(text, unreachable);
    // Every order once, the one settled before the loop included.
    const QString all = QString::number(orders + 1);
    EXPECT_EQ(firstField(db, QStringLiteral("select count(*) from 存单")), all);
    EXPECT_EQ(firstField(db, QStringLiteral("select count(distinct 备注) from 存单")), all);
    EXPECT_EQ(firstField(db, QStringLiteral("select count(distinct 编号) from 存单")), all);
    EXPECT_EQ(firstField(db, QStringLiteral("select max(编号) from 存单")), all);
    EXPECT_EQ(firstField(db, QStringLiteral("select count(*) from 存单详单")), all);
}

} // namespace
