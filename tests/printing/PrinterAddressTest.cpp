/*
 * Checks PrinterAddress::parse on the escpos+tcp, file, serial and cups schemes, their query
 * options and their defaults. It also checks that what toText writes parses back to the same text.
 * A table of malformed addresses must each fail, with an error message that contains a fragment
 * naming the part at fault.
 */
#include "printing/PrinterAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterAddressTest, ReadsEveryKindAndItsOptions)
{
    QString error;
    // Query options: dots sets dotsPerLine, and cut=partial and drawer=2 become Cut::Partial and
    // drawerPin 2.
    const auto tcp = PrinterAddress::parse(QStringLiteral("escpos+tcp://192.0.2.7:9100?dots=576&cut=partial&drawer=2"), &error);
    ASSERT_TRUE(tcp) << qPrintable(error);
    EXPECT_EQ(tcp->kind, PrinterAddress::Kind::Network);
    EXPECT_EQ(tcp->host, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(tcp->port, 9100);
    EXPECT_EQ(tcp->dotsPerLine, 576);
    EXPECT_EQ(tcp->cut, PrinterAddress::Cut::Partial);
    EXPECT_EQ(tcp->drawerPin, 2);

    // Without a port the address gets 9100. Without a dots option, dotsFor gives 384 when passed
    // true and 576 when passed false.
    const auto noPort = PrinterAddress::parse(QStringLiteral("escpos+tcp://printer.local"), &error);
    ASSERT_TRUE(noPort);
    EXPECT_EQ(noPort->port, 9100);
    EXPECT_EQ(noPort->dotsFor(true), 384);
    EXPECT_EQ(noPort->dotsFor(false), 576);

    // The path after the third slash is the device path, and dpmm is parsed as a double.
    const auto file = PrinterAddress::parse(QStringLiteral("escpos+file:///dev/usb/lp0?dots=384&dpmm=7.087"), &error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, PrinterAddress::Kind::DeviceFile);
    EXPECT_EQ(file->path, QStringLiteral("/dev/usb/lp0"));
    EXPECT_DOUBLE_EQ(file->dotsPerMm, 7.087);

    // flow=rtscts becomes Flow::Hardware, while connect and write set the two time limits in
    // seconds.
    const auto serial = PrinterAddress::parse(
        QStringLiteral("escpos+serial:///dev/ttyUSB0?baud=19200&flow=rtscts&connect=5&write=20&cut=none"), &error);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->kind, PrinterAddress::Kind::Serial);
    EXPECT_EQ(serial->baud, 19200);
    EXPECT_EQ(serial->flow, PrinterAddress::Flow::Hardware);
    EXPECT_EQ(serial->connectSeconds, 5);
    EXPECT_EQ(serial->writeSeconds, 20);
    EXPECT_EQ(serial->cut, PrinterAddress::Cut::None);

    // With two slashes the queue name stands where a host would, yet it still ends up in path.
    const auto cups = PrinterAddress::parse(QStringLiteral("escpos+cups://receipt"), &error);
    ASSERT_TRUE(cups);
    EXPECT_EQ(cups->kind, PrinterAddress::Kind::PrintQueue);
    EXPECT_EQ(cups->path, QStringLiteral("receipt"));

    // %20 is decoded to a space, and the Chinese queue name comes through unchanged.
    const auto spaced = PrinterAddress::parse(QStringLiteral("escpos+cups:///小票%20打印机"), &error);
    ASSERT_TRUE(spaced) << qPrintable(error);
    EXPECT_EQ(spaced->path, QStringLiteral("小票 打印机"));
    // A bracketed IPv6 host followed by a port must parse.
    const auto ipv6 = PrinterAddress::parse(QStringLiteral("escpos+tcp://[::1]:9100?dpmm=7.087"), &error);
    ASSERT_TRUE(ipv6) << qPrintable(error);
    // A queue name with capitals keeps them, written as the path.
    const auto capitals = PrinterAddress::parse(QStringLiteral("escpos+cups:///Receipt"), &error);
    ASSERT_TRUE(capitals) << qPrintable(error);
    EXPECT_EQ(capitals->path, QStringLiteral("Receipt"));

    // What toText writes reads back the same.
    for (const auto& address : {*tcp, *noPort, *file, *serial, *cups, *spaced, *ipv6, *capitals}) {
        const auto again = PrinterAddress::parse(address.toText(), &error);
        ASSERT_TRUE(again) << qPrintable(address.toText()) << qPrintable(error);
        EXPECT_EQ(again->toText(), address.toText());
    }
}

TEST(PrinterAddressTest, WrongAddressesSayWhatIsWrong)
{
    struct Case {
        const char* address;
        const char* named; // part of the message
    } cases[] = {
        {"", "空"},
        {"ipp://printer/receipt", "ipp"},
        {"escpos+tcp://:9100", "主机"},
        {"escpos+tcp://192.0.2.7:70000", "端口"},
        {"escpos+tcp://192.0.2.7:99999999999999999999", "端口"},
        {"escpos+tcp://192.0.2.7:9100?dots=abc", "每行点数"},
        {"escpos+tcp://[::1", "写法不对"},
        {"escpos+tcp://192.0.2.7:0", "端口"},
        {"escpos+tcp://192.0.2.7?dots=0", "每行点数"},
        {"escpos+tcp://192.0.2.7?dots=100000", "每行点数"},
        {"escpos+tcp://192.0.2.7?cut=half", "切纸"},
        {"escpos+tcp://192.0.2.7?drawer=3", "钱箱"},
        {"escpos+tcp://192.0.2.7?colour=red", "colour"},
        {"escpos+serial:///dev/ttyS0?baud=1200", "波特率"},
        {"escpos+serial:///dev/ttyS0?flow=maybe", "流控"},
        {"escpos+file://", "设备路径"},
        {"escpos+file://dev/usb/lp0", "/"},
        {"escpos+cups://", "队列"},
        {"escpos+tcp://192.0.2.7?connect=0", "连接时限"},
    };
    // Cases cover an empty address, a foreign scheme, a missing host, ports that are zero, too
    // large or overflowing an int, and bad dots, cut, drawer, baud and flow values. They also
    // cover an unknown option, file addresses without a path or with two slashes, an empty queue
    // and a connect time of 0.
    for (const Case& c : cases) {
        QString error;
        // parse must give a false result and must also fill error with a message that contains the
        // listed fragment.
        EXPECT_FALSE(PrinterAddress::parse(QString::fromUtf8(c.address), &error)) << c.address;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << c.address << " -> " << qPrintable(error);
    }
}

} // namespace
