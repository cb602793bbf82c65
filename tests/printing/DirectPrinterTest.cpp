/*
 * Exercises direct ESC/POS receipt printing end to end. Each test sends a receipt through
 * PrintReceipt to an EscPosPrinter (or a ChosenPrinter) addressed by an escpos+ URL, then waits
 * for the asynchronous delivery report by spinning the Qt event loop. It then decodes with
 * decodeEscPos whatever reached the far end: a local TCP server (FakeNetworkPrinter), a
 * pseudo-terminal master or FIFO drained on its own thread by FdReader, a plain file, or a system
 * print queue when one runs. Status requests are stripped from the captured bytes before decoding,
 * so only receipt data is counted.
 */
#include "printing/EscPosDecoder.h"
#include "receipt/RecordingPrinter.h"

#include "printing/ChosenPrinter.h"
#include "printing/DirectPrinterSetting.h"
#include "printing/EscPosEncoder.h"
#include "printing/EscPosPrinter.h"
#include "printing/PrinterLink.h"
#include "receipt/PrintReceipt.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptSurface.h"
#include "storage/SettingsStore.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The two replies a fake writes back after a status request; the cases below expect kReady to let
// the receipt through and kPaperOut to end in a failure containing "缺纸".
const QByteArray kReady("\x12\x12\x12", 3);
const QByteArray kPaperOut("\x12\x32\x72", 3);

// A receipt printer on 127.0.0.1: records what it receives and answers the
// status request as told; can fall silent or hang up after some bytes.
class FakeNetworkPrinter {
public:
    // Ready and PaperOut answer each status request with the matching reply, Silent records bytes
    // but never answers, and HangUpEarly aborts the connection once more than 100 bytes have
    // arrived in total.
    enum class Mode { Ready, PaperOut, Silent, HangUpEarly };

    explicit FakeNetworkPrinter(Mode mode) : m_mode(mode)
    {
        // Listening without a port lets the system pick a free one, which address() and port()
        // read back through serverPort().
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection in one pass, since several may queue before the slot
            // runs; parenting each socket to the server ties its lifetime to the fake.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                // Every connection feeds the same m_bytes, so bytes from successive connections
                // accumulate in one buffer.
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received(*socket); });
            }
        });
    }

    QString address(const QString& options = {}) const
    {
        return QStringLiteral("escpos+tcp://127.0.0.1:%1?connect=1&write=2%2").arg(m_server.serverPort()).arg(options);
    }
    quint16 port() const { return m_server.serverPort(); }
    // What came in, without the status requests.
    QByteArray receipts() const { return QByteArray(m_bytes).replace(EscPosStatusRequest(), QByteArray()); }

private:
    void received(QTcpSocket& socket)
    {
        // The status check looks at the tail of everything seen so far, so a request split across
        // two reads is still answered once its last byte arrives.
        m_bytes += socket.readAll();
        // The threshold counts all bytes received, status requests included, not just this chunk.
        if (m_mode == Mode::HangUpEarly && m_bytes.size() > 100) {
            socket.abort();
            return;
        }
        if (m_bytes.endsWith(EscPosStatusRequest()) && m_mode != Mode::Silent)
            socket.write(m_mode == Mode::PaperOut ? kPaperOut : kReady);
    }

    Mode m_mode;
    QTcpServer m_server;
    QByteArray m_bytes;
};

// Registers the callback before spinning, then processes events in 20 ms slices for at most 15 s.
// On timeout it records a failure and returns a not-printed delivery, so callers can keep checking
// without special cases.
ReceiptPrinter::Delivery waitForDelivery(ReceiptPrinter& printer)
{
    std::optional<ReceiptPrinter::Delivery> delivery;
    printer.whenDelivered([&delivery](const ReceiptPrinter::Delivery& d) { delivery = d; });
    QDeadlineTimer deadline(15000);
    while (!delivery && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(delivery.has_value()) << "no delivery report";
    return delivery.value_or(ReceiptPrinter::Delivery{false, QStringLiteral("timed out")});
}

class DirectPrinterTest : public ::testing::Test {
protected:
    // folder is declared before settings, so it is constructed first and its database exists when
    // settings opens it.
    DirectPrinterTest() : settings(folder.db())
    {
        // The AfterSettling cases below expect three receipts, matching the "3" stored here, while
        // PrintOnly expects one.
        settings.WriteSetting(QStringLiteral("小票类型"), QStringLiteral("0"));
        settings.WriteSetting(QStringLiteral("打印份数"), QStringLiteral("3"));
        content.orderNumber = QStringLiteral("5");
        content.payment = QStringLiteral("现金支付");
        content.total = QStringLiteral("12");
        content.lines = {{QStringLiteral("鱼"), QStringLiteral("1"), QString(), QStringLiteral("12")}};
    }

    // A parse failure is recorded and a default address is used instead. PrintReceipt must return
    // true, and the EscPosPrinter lives only until its delivery report has been waited for.
    ReceiptPrinter::Delivery print(const QString& address, PrintMode mode = PrintMode::PrintOnly, bool newSale = false)
    {
        QString error;
        const auto parsed = PrinterAddress::parse(address, &error);
        EXPECT_TRUE(parsed) << qPrintable(error);
        EscPosPrinter printer(parsed.value_or(PrinterAddress{}));
        EXPECT_TRUE(PrintReceipt(printer, mode, content, settings, folder.iniPath(), newSale));
        return waitForDelivery(printer);
    }

    TestDataFolder folder;
    SettingsStore settings;
    ReceiptContent content;
};

TEST_F(DirectPrinterTest, NetworkPrinterAnswersEachWay)
{
    struct Case {
        FakeNetworkPrinter::Mode mode;
        bool printed;
        const char* message; // part of the failure
    } cases[] = {
        {FakeNetworkPrinter::Mode::Ready, true, ""},
        {FakeNetworkPrinter::Mode::PaperOut, false, "缺纸"},
        {FakeNetworkPrinter::Mode::Silent, false, "没有应答"},
        {FakeNetworkPrinter::Mode::HangUpEarly, false, "只打印了一部分"},
    };
    for (const Case& c : cases) {
        // A fresh fake per case gives each case its own port and an empty buffer.
        FakeNetworkPrinter fake(c.mode);
        const ReceiptPrinter::Delivery delivery = print(fake.address());
        EXPECT_EQ(delivery.printed, c.printed) << int(c.mode);
        EXPECT_TRUE(delivery.failure.contains(QString::fromUtf8(c.message))) << qPrintable(delivery.failure);
        // PaperOut and Silent expect no receipt bytes at all, so the status must be asked before
        // any receipt data. HangUpEarly still expects one decoded receipt from the bytes that
        // arrived before the abort.
        const DecodedStream decoded = decodeEscPos(fake.receipts());
        // Nothing is sent to a printer that is not ready.
        EXPECT_EQ(decoded.receipts.size(),
                  c.mode == FakeNetworkPrinter::Mode::PaperOut || c.mode == FakeNetworkPrinter::Mode::Silent ? 0 : 1);
    }
}

TEST_F(DirectPrinterTest, NothingListeningIsReported)
{
    // Listening and then closing yields a port that was just free and now has no listener, so the
    // connection attempt is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    const ReceiptPrinter::Delivery delivery = print(QStringLiteral("escpos+tcp://127.0.0.1:%1?connect=1").arg(port));
    EXPECT_FALSE(delivery.printed);
    EXPECT_TRUE(delivery.failure.contains(QStringLiteral("连接不上"))) << qPrintable(delivery.failure);
}

TEST_F(DirectPrinterTest, CopiesCutsAndDrawerOnlyForTheFirstCopyOfANewCashSale)
{
    struct Case {
        PrintMode mode;
        bool newSale;
        const char* payment;
        int receipts;
        bool drawer;
    } cases[] = {
        {PrintMode::AfterSettling, true, "现金支付", 3, true},
        {PrintMode::AfterSettling, false, "现金支付", 3, false}, // a changed order
        {PrintMode::AfterSettling, true, "微信支付", 3, false},
        {PrintMode::PrintOnly, true, "现金支付", 1, false}, // 打单
    };
    for (const Case& c : cases) {
        FakeNetworkPrinter fake(FakeNetworkPrinter::Mode::Ready);
        content.payment = QString::fromUtf8(c.payment);
        EXPECT_TRUE(print(fake.address(QStringLiteral("&cut=full&drawer=5")), c.mode, c.newSale).printed);
        const DecodedStream decoded = decodeEscPos(fake.receipts());
        ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        // ASSERT inside the loop ends the whole test, so later cases are skipped once a count is
        // wrong.
        ASSERT_EQ(decoded.receipts.size(), c.receipts);
        for (int i = 0; i < c.receipts; ++i) {
            EXPECT_EQ(decoded.receipts[i].cut, 'A');
            EXPECT_EQ(decoded.receipts[i].drawerPins, i == 0 && c.drawer ? QVector<int>{5} : QVector<int>{});
        }
    }
}

TEST_F(DirectPrinterTest, LayoutWiderThanTheLineIsRefused)
{
    FakeNetworkPrinter fake(FakeNetworkPrinter::Mode::Ready);
    // 48 mm is 384 dots: one dot too many for a 383-dot line.
    const ReceiptPrinter::Delivery delivery = print(fake.address(QStringLiteral("&dots=383")));
    EXPECT_FALSE(delivery.printed);
    EXPECT_TRUE(delivery.failure.contains(QStringLiteral("383 点"))) << qPrintable(delivery.failure);
    // The refusal comes before any write, so the fake records not a single byte.
    EXPECT_TRUE(fake.receipts().isEmpty());
}

// Reads everything from `fd` on a thread of its own; answers the status
// request with `answer` (nothing when empty).
class FdReader {
public:
    // m_thread is declared last, so the thread starts only after m_fd, m_bytes and m_stop are
    // initialized; answer is captured by value for the thread's whole run.
    FdReader(int fd, const QByteArray& answer) : m_fd(fd), m_thread([this, answer] { run(answer); }) {}
    // Joining in the destructor keeps the thread from outliving the object when a test ends early.
    ~FdReader() { bytes(); }
    // Stopping is lazy: the thread exits only on an idle poll or failed read after the flag is
    // set, so bytes still in flight are drained first. A second call skips the join and returns
    // the same bytes.
    QByteArray bytes()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void run(const QByteArray& answer)
    {
        char buffer[4096];
        for (;;) {
            pollfd waiting{m_fd, POLLIN, 0};
            // The 50 ms timeout bounds how long a stop takes to be noticed; hang-up events without
            // data also land here and are treated as idle.
            if (::poll(&waiting, 1, 50) <= 0 || !(waiting.revents & POLLIN)) {
                if (m_stop)
                    return;
                continue;
            }
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            // A FIFO with no writer reads 0, and a pty master can fail once its slave side closes;
            // both are retried until the stop flag is set.
            if (got <= 0) {
                if (m_stop)
                    return;
                continue;
            }
            m_bytes.append(buffer, got);
            if (!answer.isEmpty() && m_bytes.endsWith(EscPosStatusRequest()))
                (void)::write(m_fd, answer.constData(), size_t(answer.size()));
        }
    }

    int m_fd;
    QByteArray m_bytes;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(DirectPrinterTest, SerialPortOnAPseudoTerminal)
{
    // No controlling terminal is taken; grantpt and unlockpt must succeed before the printer code
    // can open the slave path as its serial device.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    QByteArray received;
    {
        FdReader reader(master, kReady);
        const ReceiptPrinter::Delivery delivery = print(QStringLiteral("escpos+serial://") + slave + QStringLiteral("?baud=115200"));
        EXPECT_TRUE(delivery.printed) << qPrintable(delivery.failure);
        // Bytes are collected inside the block, so the reader thread is joined before the master
        // descriptor is closed.
        received = reader.bytes();
    }
    ::close(master);
    const DecodedStream decoded = decodeEscPos(received.replace(EscPosStatusRequest(), QByteArray()));
    EXPECT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
    EXPECT_EQ(decoded.receipts.size(), 1);
}

TEST_F(DirectPrinterTest, UsbDeviceAsFifoAndAsFile)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // A device with nobody behind it: a plain message, nothing hangs.
    const ReceiptPrinter::Delivery offline = print(QStringLiteral("escpos+file://") + fifo);
    EXPECT_FALSE(offline.printed);
    EXPECT_TRUE(offline.failure.contains(QStringLiteral("没有响应"))) << qPrintable(offline.failure);

    // O_NONBLOCK lets the read end open without waiting for a writer, so the reader is in place
    // before the print starts.
    const int readEnd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    QByteArray received;
    {
        FdReader reader(readEnd, QByteArray());
        EXPECT_TRUE(print(QStringLiteral("escpos+file://") + fifo).printed);
        received = reader.bytes();
    }
    ::close(readEnd);
    EXPECT_EQ(decodeEscPos(received).receipts.size(), 1);

    // A plain file keeps every copy.
    const QString file = dir.filePath(QStringLiteral("receipts.bin"));
    // Creates the empty file the printer will write into.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(print(QStringLiteral("escpos+file://") + file, PrintMode::AfterSettling).printed);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Unlike the FIFO, the file holds all three AfterSettling copies for decoding afterwards.
    EXPECT_EQ(decodeEscPos(written.readAll()).receipts.size(), 3);
}

// A USB device file that can be read back: its status is asked, and a
// device that never answers is printed to all the same.
TEST_F(DirectPrinterTest, UsbDeviceThatAnswersIsAskedItsStatus)
{
    struct Case {
        const char* name;
        QByteArray answer;
        bool printed;
        const char* failure;
    };
    const Case cases[] = {
        {"ready", kReady, true, ""},
        {"paper out", kPaperOut, false, "缺纸"},
        {"silent", QByteArray(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own pty pair, so no leftover bytes or settings carry over between
        // cases.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const QString device = QString::fromLocal8Bit(::ptsname(master));
        // A printer's device passes bytes unchanged: no echo, no line editing.
        const int slave = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        termios raw {};
        ASSERT_EQ(::tcgetattr(slave, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
        QByteArray received;
        {
            // An empty answer makes the reader stay silent; that case is still expected to print.
            FdReader reader(master, c.answer);
            const ReceiptPrinter::Delivery delivery =
                print(QStringLiteral("escpos+file://") + device + QStringLiteral("?connect=1&write=2"));
            EXPECT_EQ(delivery.printed, c.printed) << qPrintable(delivery.failure);
            EXPECT_TRUE(delivery.failure.contains(QString::fromUtf8(c.failure))) << qPrintable(delivery.failure);
            received = reader.bytes();
        }
        ::close(slave);
        ::close(master);
        // The status request must come first, before any receipt bytes.
        EXPECT_TRUE(received.startsWith(EscPosStatusRequest())) << "the status was not asked";
        const DecodedStream decoded = decodeEscPos(received.replace(EscPosStatusRequest(), QByteArray()));
        EXPECT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        EXPECT_EQ(decoded.receipts.size(), c.printed ? 1 : 0);
    }
}

// Runs a tool of the system's print service; its error output when it failed.
QString runPrintTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    // An empty return means success. Failing to start and running past 10 s both surface through
    // waitForFinished returning false; standard output is captured even when the exit code is
    // non-zero.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return program + QStringLiteral(" did not run: ") + process.errorString();
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

// The raw print queue against the system's print service, when one runs: a
// queue made for the test hands the bytes on unchanged to a network printer.
TEST_F(DirectPrinterTest, PrintQueuePassesTheReceiptOnUnchanged)
{
    // The test is skipped unless lpstat succeeds and reports a running scheduler.
    QString scheduler;
    if (!runPrintTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &scheduler).isEmpty()
        || !scheduler.contains(QStringLiteral("scheduler is running")))
        GTEST_SKIP() << "no print service runs here (lpstat -r)";
    FakeNetworkPrinter fake(FakeNetworkPrinter::Mode::Ready);
    // The process id in the name keeps concurrent test runs from sharing a queue.
    const QString queue = QStringLiteral("marovell_test_%1").arg(QCoreApplication::applicationPid());
    const QString made = runPrintTool(
        QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
         QStringLiteral("socket://127.0.0.1:%1").arg(fake.port())});
    if (!made.isEmpty())
        GTEST_SKIP() << "cannot set up a print queue here: " << made.toStdString();
    // Deletes the queue on any exit from the test after this point, including early returns from
    // failed assertions.
    struct QueueRemoval {
        QString name;
        ~QueueRemoval() { runPrintTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }
    } removal{queue};

    const ReceiptPrinter::Delivery delivery = print(QStringLiteral("escpos+cups://") + queue + QStringLiteral("?cut=full"));
    EXPECT_TRUE(delivery.printed) << qPrintable(delivery.failure);
    // The queue sends on its own time; the receipt is whole once it is cut.
    DecodedStream decoded;
    QDeadlineTimer deadline(20000);
    // Polls until the last decoded receipt is cut or 20 s pass; processing events keeps the fake's
    // sockets serviced meanwhile.
    while ((decoded.receipts.isEmpty() || decoded.receipts.back().cut != 'A') && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        decoded = decodeEscPos(fake.receipts());
    }
    EXPECT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
    EXPECT_EQ(decoded.receipts.size(), 1);

    // Appending "_gone" names a queue that was never created.
    const ReceiptPrinter::Delivery missing = print(QStringLiteral("escpos+cups://") + queue + QStringLiteral("_gone"));
    EXPECT_FALSE(missing.printed);
    // Refused before any byte: not reported as a receipt cut off.
    EXPECT_TRUE(missing.failure.startsWith(QStringLiteral("打印队列 %1_gone 没有接受小票").arg(queue)))
        << qPrintable(missing.failure);
}

TEST(DeviceOpenFailureTextTest, NamesTheGroupThatGrantsTheRight)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    QFile(path).open(QIODevice::WriteOnly);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // For EACCES the text must name the path and give a usermod command for the group.
    const QString text = DeviceOpenFailureText(path, EACCES);
    EXPECT_TRUE(text.contains(path)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("usermod -aG "))) << qPrintable(text);
    // A missing device is expected to produce the "找不到" text instead.
    EXPECT_TRUE(DeviceOpenFailureText(QStringLiteral("/dev/usb/lp9"), ENOENT).contains(QStringLiteral("找不到")));
}

} // namespace

namespace {

TEST_F(DirectPrinterTest, EachPrintGoesToThePrinterChosenAtItsStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lp0"));
    QFile(file).open(QIODevice::WriteOnly);
    auto recording = std::make_unique<RecordingPrinter>();
    RecordingPrinter& system = *recording;
    // system keeps a reference to the recording printer after its ownership moves into the
    // ChosenPrinter.
    ChosenPrinter printer(std::move(recording), settings);
    // Yields -1 when the file cannot be opened, so a missing file is told apart from an empty one.
    const auto receiptsInFile = [&file] {
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? decodeEscPos(written.readAll()).receipts.size() : -1;
    };

    // No address: the system's print dialog, as before.
    EXPECT_TRUE(PrintReceipt(printer, PrintMode::PrintOnly, content, settings, folder.iniPath()));
    EXPECT_EQ(system.jobs.size(), 1);

    // Once an address is stored, the next print goes to the file, and the recorded job count stays
    // at one.
    settings.WriteSetting(DirectPrinterSetting::key(), QStringLiteral("escpos+file://") + file);
    EXPECT_TRUE(PrintReceipt(printer, PrintMode::AfterSettling, content, settings, folder.iniPath()));
    EXPECT_TRUE(waitForDelivery(printer).printed);
    EXPECT_EQ(system.jobs.size(), 1);
    EXPECT_EQ(receiptsInFile(), 3);

    // An address given for the run wins over the stored one.
    DirectPrinterSetting::overrideForThisRun(QStringLiteral("escpos+file://") + dir.filePath(QStringLiteral("none")));
    EXPECT_TRUE(PrintReceipt(printer, PrintMode::PrintOnly, content, settings, folder.iniPath()));
    const ReceiptPrinter::Delivery missing = waitForDelivery(printer);
    // Cleared right after the wait and before the checks, so the override never leaks into later
    // tests.
    DirectPrinterSetting::overrideForThisRun(QString());
    EXPECT_FALSE(missing.printed);
    EXPECT_TRUE(missing.failure.contains(QStringLiteral("找不到"))) << qPrintable(missing.failure);
    EXPECT_EQ(receiptsInFile(), 3);
}

} // namespace
