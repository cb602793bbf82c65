// Several tills settling on one shop server: each a session of its own.
#include "storage/OrderStore.h"
#include "support/PgTestServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TillSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

namespace {

class SharedServerTills : public ::testing::Test {
protected:
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        ASSERT_TRUE(m_shop.open(m_db, m_folder.iniPath(), &error)) << error.toStdString();
    }
    QString scalar(const char* query) { return firstField(m_db, QString::fromUtf8(query)); }

    TestDataFolder m_folder;
    PgConnection m_db;
    PgTestShop m_shop;
};

// A till's own connection to the server, open before its session starts.
struct TillConnection {
    TillConnection(const QString& schema, const QString& identity)
    {
        db.setTill(identity);
        ok = db.open(PgTestServer::uri(), {}, schema);
    }
    PgConnection db;
    bool ok = false;
};

// A till on the server, with its own identity, printer and order form.
struct Till : TillConnection, TillSession {
    Till(const QString& schema, const QString& identity) : TillConnection(schema, identity), TillSession(db) {}
    qint64 settle(const char* item)
    {
        EXPECT_TRUE(session.draft().AddLine(QString::fromUtf8(item), QStringLiteral("1")));
        session.SettleOrder();
        return OrderStore(db).AwaitingReceipt();
    }
};

// Each till keeps its own order awaiting a receipt: another till's settle
// neither overwrites nor clears it, and at the next start only the till
// that stored it offers to print it.
TEST_F(SharedServerTills, EachTillKeepsItsOwnOrderAwaitingItsReceipt)
{
    ScriptedDialogs dialogs;
    Till first(m_shop.schema(), QStringLiteral("0000000a"));
    Till second(m_shop.schema(), QStringLiteral("0000000b"));
    ASSERT_TRUE(first.ok && second.ok);
    first.printer.failDelivery = true;

    const qint64 waiting = first.settle("王老吉");
    ASSERT_NE(waiting, 0);
    EXPECT_EQ(second.settle("白菜肉水饺"), 0); // printed: its own mark cleared
    EXPECT_EQ(OrderStore(first.db).AwaitingReceipt(), waiting);

    second.session.Clear();
    EXPECT_EQ(OrderStore(first.db).AwaitingReceipt(), waiting);
    dialogs.clear();
    second.session.OfferAwaitingReceipt();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    first.session.OfferAwaitingReceipt();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("订单 #1（"))) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(scalar("select count(*) from 存单"), QStringLiteral("2"));
}

// Four till processes settle 250 orders each at once through their order
// sessions: the day's numbers are 1 to 1000 each once, no settle is
// refused, the stored amounts add up to what the tills charged, and
// customers settled by several tills at the same moment are added once and
// counted every time.
TEST_F(SharedServerTills, FourTillProcessesSettlingAtOnceNeverShareANumber)
{
    constexpr int kTills = 4;
    std::array<QTemporaryDir, kTills> folders;
    std::array<QProcess, kTills> tills;
    for (int i = 0; i < kTills; ++i)
        tills[i].start(QStringLiteral(MAROVELL_SETTLE_LOOP),
                       {PgTestServer::uri(), m_shop.schema(), QStringLiteral("250"), folders[i].path()});
    double charged = 0;
    for (int i = 0; i < kTills; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(tills[i].waitForFinished(110000));
        EXPECT_EQ(tills[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tills[i].exitCode(), 0) << tills[i].readAllStandardError().toStdString();
        charged += tills[i].readAllStandardOutput().trimmed().toDouble();
    }
    EXPECT_EQ(scalar("select count(*) from 存单"), QStringLiteral("1000"));
    EXPECT_EQ(scalar("select count(distinct 编号) from 存单"), QStringLiteral("1000"));
    EXPECT_EQ(scalar("select min(编号) from 存单"), QStringLiteral("1"));
    EXPECT_EQ(scalar("select max(编号) from 存单"), QStringLiteral("1000"));
    EXPECT_NEAR(scalar("select sum(实付) from 存单").toDouble(), charged, 1e-6);
    EXPECT_NEAR(scalar("select sum(小计) from 存单详单").toDouble(), charged, 1e-3);
    EXPECT_EQ(scalar("select count(*) from 存单详单"), QStringLiteral("1000"));
    EXPECT_EQ(scalar("select count(*) from 客户"), QStringLiteral("5"));
    EXPECT_EQ(scalar("select sum(订餐次数) from 客户"), QStringLiteral("1000"));
    EXPECT_EQ(scalar("select min(订餐次数) from 客户"), QStringLiteral("200"));
}

} // namespace
