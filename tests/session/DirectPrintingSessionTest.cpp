/*
 * Runs an OrderSession against an EscPosPrinter whose device is an ordinary file in a temporary
 * folder, so every byte sent can be read back and decoded into receipts and their drawer pulses.
 * The fixture sets two copies per receipt, uses an address that cuts fully and pulses drawer pin
 * 2, creates the device file empty and starts the first order. Each test settles or prints, pumps
 * the event loop until the session stops printing, then decodes only the bytes appended since the
 * previous read.
 */
#include "printing/EscPosDecoder.h"
#include "printing/EscPosPrinter.h"
#include "printing/PrinterAddress.h"
#include "session/MenuCatalogue.h"
#include "session/OrderSession.h"
#include "storage/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

// The session settling and printing through a direct printer whose device
// is a plain file: which receipts open the cash drawer, and what a failed
// delivery leaves behind.
namespace {

class DirectPrintingSessionTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not initializer order: dir exists before device
    // takes a path in it, device before printer parses it, and data and printer before session
    // uses them.
    DirectPrintingSessionTest()
        : clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5))),
          device(dir.filePath(QStringLiteral("lp0"))),
          printer(address(device)),
          session(data.db(), printer)
    {
        SettingsStore settings(data.db());
        settings.WriteSetting(QStringLiteral("小票类型"), QStringLiteral("0"));
        // Two copies per receipt is why a settle yields two decoded receipts below.
        settings.WriteSetting(QStringLiteral("打印份数"), QStringLiteral("2"));
        // Opening for writing creates the device file empty, so newReceipts can open it read-only
        // and m_read = 0 matches its start.
        QFile(device).open(QIODevice::WriteOnly);
        catalogue.load(data.db());
        session.draft().setCatalogue(&catalogue);
        session.draft().setQuantityDecimals(data.quantityDecimals());
        session.StartFirstOrder();
    }

    // Builds an escpos+file address with a full cut and drawer=2, which is why the first cash copy
    // shows a pulse on pin 2. A parse failure is recorded with EXPECT rather than ASSERT, since
    // ASSERT may only be used in functions returning void, and a default address is returned so
    // the fixture still constructs.
    static PrinterAddress address(const QString& path)
    {
        QString error;
        const auto parsed =
            PrinterAddress::parse(QStringLiteral("escpos+file://") + path + QStringLiteral("?cut=full&drawer=2"), &error);
        EXPECT_TRUE(parsed) << qPrintable(error);
        return parsed.value_or(PrinterAddress{});
    }

    void addCashOrder()
    {
        ASSERT_TRUE(session.draft().AddLine(QStringLiteral("王老吉"), QStringLiteral("1")));
        session.draft().ChoosePayment(QStringLiteral("现金支付"));
    }
    void waitForDelivery()
    {
        // The delivery report arrives through the event loop, so this pumps events up to 20 ms at
        // a time for at most 15 s.
        QDeadlineTimer deadline(15000);
        while (session.isPrinting() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(session.isPrinting()) << "no delivery report";
    }
    // The drawer pulses of each receipt printed since the last call.
    QVector<QVector<int>> newReceipts()
    {
        QFile file(device);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Only bytes past m_read are decoded. After a settle of two copies m_read moves to the
        // file's end, so a later PrintOnly call returns just its own receipt.
        const DecodedStream decoded = decodeEscPos(bytes.mid(m_read));
        m_read = bytes.size();
        EXPECT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        QVector<QVector<int>> pulses;
        for (const DecodedReceipt& receipt : decoded.receipts)
            pulses.append(receipt.drawerPins);
        return pulses;
    }
    // The setting holds the id of the stored order still waiting for its receipt; the tests expect
    // it empty once a delivery succeeds.
    QString awaiting() { return SettingsStore(data.db()).ReadSetting(QStringLiteral("待打印存单")); }

    FakeClock clock;
    ScriptedDialogs dialogs;
    TestDataFolder data;
    QTemporaryDir dir;
    QString device;
    EscPosPrinter printer;
    MenuCatalogue catalogue;
    OrderSession session;
    qsizetype m_read = 0;
};

using Pulses = QVector<QVector<int>>;

TEST_F(DirectPrintingSessionTest, TheDrawerOpensForTheFirstCopyOfANewCashSaleOnly)
{
    // A new cash sale: two copies, the pulse before the first.
    addCashOrder();
    session.SettleOrder();
    waitForDelivery();
    // Two copies of a new cash sale: pin 2 pulsed before the first copy, nothing before the
    // second.
    EXPECT_EQ(newReceipts(), (Pulses{{2}, {}}));
    EXPECT_EQ(awaiting(), QString());

    // 打单 of the next order.
    addCashOrder();
    session.PrintOnly();
    waitForDelivery();
    // Print-only of an unsettled order gives one receipt and no pulse.
    EXPECT_EQ(newReceipts(), (Pulses{{}}));

    // The first order changed and printed again.
    session.Clear();
    ASSERT_TRUE(session.ReopenOrder(1, QStringLiteral("2024年3月7日")));
    ASSERT_TRUE(session.draft().AddLine(QStringLiteral("白菜肉水饺"), QStringLiteral("1")));
    dialogs.answerYes(); // 修改成功。是否打印小票？
    session.SettleOrder();
    waitForDelivery();
    // Reprinting a changed, already stored order gives both copies and never opens the drawer.
    EXPECT_EQ(newReceipts(), (Pulses{{}, {}}));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("修改成功。是否打印小票？")});
}

TEST_F(DirectPrintingSessionTest, AFailedDeliveryLeavesTheOrderAwaitingAndItsReprintOpensNoDrawer)
{
    // A USB device with no printer behind it: a FIFO nobody reads.
    const QString offline = dir.filePath(QStringLiteral("lp1"));
    // A FIFO that nobody reads; mode 0600 limits it to the test's user.
    ASSERT_EQ(::mkfifo(QFile::encodeName(offline).constData(), 0600), 0);
    EscPosPrinter offlinePrinter(address(offline));
    session.setPrinter(offlinePrinter);
    addCashOrder();
    session.SettleOrder();
    waitForDelivery();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("没有响应"))) << qPrintable(dialogs.last().text);
    // The order was stored before printing, so it stays awaiting as id 1 with its line still on
    // the form.
    EXPECT_EQ(awaiting(), QStringLiteral("1"));
    EXPECT_EQ(session.draft().awaitingReceiptId(), 1);
    EXPECT_EQ(session.draft().lines().lineCount(), 1);

    // F12 again, the printer back: the stored order prints, the drawer stays shut.
    session.setPrinter(printer);
    // Settling again reprints the stored order instead of storing a second one: 存单 still counts 1,
    // and neither copy pulses the drawer.
    session.SettleOrder();
    waitForDelivery();
    EXPECT_EQ(newReceipts(), (Pulses{{}, {}}));
    EXPECT_EQ(awaiting(), QString());
    EXPECT_EQ(session.draft().lines().lineCount(), 0);
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("1"));
}

} // namespace
