/*
 * Tests CSV export of order history. Fixture orders go into a test database; HistoryListing
 * applies a browsing choice and supplies the filter, the browsing label and the status texts, and
 * ExportOrders writes these as a GBK file with order rows, item rows and a summary block. Some
 * tests compare the whole file byte for byte, others check the text helpers on their own, the
 * guarding of fields a spreadsheet would read as formulas, and how failed or cancelled writes
 * leave an existing file and report their cause.
 */
#include "common/Gbk.h"
#include "history/CsvExport.h"
#include "history/HistoryBrowsing.h"
#include "history/HistoryListing.h"
#include "history/HistoryOrders.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using namespace history_test;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // "<missing>" ensures that a file that is not there never compares equal to an expected
    // content, not even an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A delivery order of three lines (an item name with a comma, a note on two
// lines, a comma in the address) and a counter order of one line.
void InsertFixture(TestDataFolder& data)
{
    // Order 7 is a delivery, with an ASCII comma in the address and a CRLF inside the note.
    data.exec("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) "
              "values (7,'美团(第1联)','白云快餐','2016-05-03 09:30:05','',0,0,26,'微信支付',26,26,'','13800001111',"
              "'张三','人民路1号,3楼','1','少辣\r\n多葱')");
    data.exec("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) "
              "values (8,'无','白云快餐','2016-05-04 12:00:00','会员',1,2,13.5,'现金支付',20,11.5,'','','','','1','')");
    // The item lines refer to the orders' row IDs 1 and 2, not to their numbers 7 and 8.
    for (const char* line : {"(1,'2016-05-03 09:30:05','红烧排骨饭',1,'份',18)",
                             "(1,'2016-05-03 09:30:05','茄子豆角,小份',1,'份',5)",
                             "(1,'2016-05-03 09:30:05','王老吉',1,'瓶',3)",
                             "(2,'2016-05-04 12:00:00','西红柿炒蛋',1.5,'份',13.5)"})
        data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values ") + line);
}

// Twenty-one columns with CRLF line ends; ID is the row ID and 订单编号 is the order's number.
const QString kHeader = QStringLiteral(
    "ID,订单编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,备注,菜名,数量,单位,小计\r\n");

// Exports the way the window does: filter the listing first, then pass on its filter, label and
// status texts. The empty progress function lets the export run to the end.
ExportResult exportWith(TestDataFolder& data, const HistoryBrowsing& browsing, const QString& path)
{
    HistoryListing listing(data.db());
    listing.ApplyFilter(browsing);
    return ExportOrders(data.db(), listing.filter(), listing.browsingLabel(), listing.statusTexts(), path,
                        {});
}

} // namespace

TEST(CsvExportTest, GoldenFileByteForByte)
{
    TestDataFolder data;
    InsertFixture(data);
    const QString path = data.path() + "/导出.csv";
    ASSERT_EQ(exportWith(data, HistoryBrowsing::All(), path).kind, ExportResult::Done);

    // Only an order's first row carries its fields; each further item row starts with seventeen
    // empty fields. The address comma becomes full-width, while the item name keeps its comma and
    // is quoted. In the note the LF is written as \n, the CR is kept, and the field is quoted. The
    // summary cuts the sums: 26 + 13.5 = 39.5 gives 39, and 26 + 11.5 = 37.5 gives 37. No line end
    // follows the last line.
    const QString expected = kHeader
        + "1,7,美团(第1联),白云快餐,2016-05-03 09:30:05,,0,0.00000000,26.0000,微信支付,26.00000000,26.00000000,,"
          "13800001111,张三,人民路1号，3楼,\"少辣\r\\n多葱\",红烧排骨饭,1.00000000,份,18.0000\r\n"
          ",,,,,,,,,,,,,,,,,\"茄子豆角,小份\",1.00000000,份,5.0000\r\n"
          ",,,,,,,,,,,,,,,,,王老吉,1.00000000,瓶,3.0000\r\n"
          "2,8,无,白云快餐,2016-05-04 12:00:00,会员,1,2.00000000,13.5000,现金支付,20.00000000,11.50000000,,,,,,"
          "西红柿炒蛋,1.50000000,份,13.5000\r\n"
          "\r\n全部数据\r\n共有数据,2条\r\n合计总额,39\r\n实付总额,37";
    const QByteArray bytes = readFile(path);
    EXPECT_EQ(bytes, toGbk(expected));
    // The full-width comma in the code page's own bytes.
    EXPECT_TRUE(bytes.contains("\xa3\xac"));
}

TEST(CsvExportTest, DeliveryFilterExportsDeliveryOrdersOnly)
{
    TestDataFolder data;
    InsertFixture(data);
    const QString path = data.path() + "/外卖.csv";
    ASSERT_EQ(exportWith(data, HistoryBrowsing::Delivery(), path).kind, ExportResult::Done);
    const QString text = fromGbk(readFile(path));
    EXPECT_TRUE(text.contains("红烧排骨饭"));
    EXPECT_FALSE(text.contains("西红柿炒蛋"));
    // Only order 7 is left, so both sums are 26.
    EXPECT_TRUE(text.endsWith("\r\n\r\n外卖数据\r\n共有数据,1条\r\n合计总额,26\r\n实付总额,26"));
}

TEST(CsvExportTest, TextsOfTheSummary)
{
    // The leading 正在浏览 and the full-width colon are removed from the label.
    EXPECT_EQ(SummaryLabel("正在浏览客户：138 的数据"), "客户138 的数据");
    EXPECT_EQ(SummaryLabel("正在浏览从：2024年3月1日到2024年3月2日 的数据"), "从2024年3月1日到2024年3月2日 的数据");
    // Full-width digits become ASCII, and either colon becomes the CSV comma.
    EXPECT_EQ(SummaryStatus("共有数据：１２条"), "共有数据,12条");
    EXPECT_EQ(SummaryStatus("合计总额:-3"), "合计总额,-3");
    EXPECT_EQ(CsvField("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(CsvField("plain"), "plain");
    // A comma becomes full-width, LF becomes \n, and CR is kept as it is.
    EXPECT_EQ(EscapeCustomerField("a,b\nc\r"), "a，b\\nc\r");
}

TEST(CsvExportTest, FailureOrCancelLeavesTheEarlierFile)
{
    TestDataFolder data;
    InsertOrders(data, 2500);
    const QString path = data.path() + "/earlier.csv";
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    int calls = 0;
    // The progress function gets the number of orders written so far. Returning false cancels.
    const ExportResult cancelled = ExportOrders(data.db(), HistoryFilter::All(), listing.browsingLabel(),
                                                listing.statusTexts(), path, [&](int orders) {
                                                    ++calls;
                                                    return orders < 2000;
                                                });
    EXPECT_EQ(cancelled.kind, ExportResult::Cancelled);
    // Two calls: the first returned true, while the second saw 2000 or more orders and stopped the
    // export.
    EXPECT_EQ(calls, 2);
    // The cancelled export leaves the file at path with its earlier content.
    EXPECT_EQ(readFile(path), "earlier");

    const ExportResult failed =
        ExportOrders(data.db(), HistoryFilter::All(), QString(), {}, data.path() + "/no/such/x.csv", {});
    EXPECT_EQ(failed.kind, ExportResult::Failed);
    EXPECT_FALSE(failed.reason.isEmpty());

    // A new name is written.
    EXPECT_EQ(ExportOrders(data.db(), HistoryFilter::All(), QString(), {}, data.path() + "/new.csv", {}).kind,
              ExportResult::Done);
    EXPECT_TRUE(QFile::exists(data.path() + "/new.csv"));
}

TEST(CsvExportTest, FieldsASpreadsheetWouldTakeForFormulasGetAnApostrophe)
{
    // A field that starts with =, @, +, -, a tab or a CR is quoted and gets an apostrophe in
    // front. Inner quotes are doubled as usual.
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"=HYPERLINK(\"http://example.invalid\",\"点我\")", "\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"点我\"\")\""},
        {"@SUM(A1:A9)", "\"'@SUM(A1:A9)\""},
        {"+1 555 0100", "\"'+1 555 0100\""},
        {"-少辣", "\"'-少辣\""},
        {"-", "\"'-\""},
        {"\tcmd", "\"'\tcmd\""},
        {"\r\\n多葱", "\"'\r\\n多葱\""},
        // Plain numbers stay as they are: a telephone, the database's own amounts.
        {"+8613800000000", "+8613800000000"},
        {"-2.00000000", "-2.00000000"},
        {"-.5", "-.5"},
        {"+1.5e+20", "+1.5e+20"},
        // Only the first character counts.
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.field)), QString::fromUtf8(c.written)) << c.field;
}

TEST(CsvExportTest, ExportGuardsFormulasAndCountsCharactersOutsideGbk)
{
    TestDataFolder data;
    // The telephone is a plain number and stays as it is. The name starting with @ and the address
    // starting with = are both guarded, and the address also has its comma made full-width.
    data.exec("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) "
              "values (1,'','','2016-05-03 09:30:05','',0,-2,-3,'现金支付',0,-3,'','+8613800000000',"
              "'@SUM(A1:A9)','=HYPERLINK(\"http://example.invalid\",\"点我\")','1','')");
    // The two characters around 蛋糕 are counted as outside GBK, yet the file still reads back with
    // them unchanged.
    data.exec("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (1,'2016-05-03 09:30:05','😀蛋糕𠀀',-1,'份',-3)");
    const QString path = data.path() + "/公式.csv";
    const ExportResult result = exportWith(data, HistoryBrowsing::All(), path);
    ASSERT_EQ(result.kind, ExportResult::Done);
    EXPECT_EQ(result.outsideGbk, 2);
    const QString text = fromGbk(readFile(path));
    EXPECT_EQ(text,
              kHeader
                  + "1,1,,,2016-05-03 09:30:05,,0,-2.00000000,-3.0000,现金支付,0.00000000,-3.00000000,,+8613800000000,"
                    "\"'@SUM(A1:A9)\",\"'=HYPERLINK(\"\"http://example.invalid\"\"，\"\"点我\"\")\",,😀蛋糕𠀀,-1.00000000,份,-3.0000\r\n"
                    "\r\n全部数据\r\n共有数据,1条\r\n合计总额,-3\r\n实付总额,-3");
}

TEST(CsvExportTest, ReasonsOfAFailedWrite)
{
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "磁盘空间不足"}, {EDQUOT, "磁盘空间不足"},   {EACCES, "没有写入权限"}, {EROFS, "没有写入权限"},
        {EBUSY, "文件被占用"},    {ETXTBSY, "文件被占用"},    {ENOTDIR, "文件夹不存在"}, {EIO, "系统错误 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteFailureReason(c.error), QString::fromUtf8(c.reason)) << c.error;
}

TEST(CsvExportTest, AFailedWriteNamesTheFileAndTheCauseAndKeepsTheEarlierFile)
{
    TestDataFolder data;
    InsertOrders(data, 300);
    const QString folder = data.path() + "/导出";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/earlier.csv";
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    const auto keptAlone = [&] {
        EXPECT_EQ(readFile(path), "earlier");
        // Also checks hidden files, so no temporary or partial file may remain beside the earlier
        // one.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.csv"});
    };

    // The folder is a plain file.
    const ExportResult noFolder = ExportOrders(data.db(), HistoryFilter::All(), QString(), {}, path + "/x.csv", {});
    EXPECT_EQ(noFolder.kind, ExportResult::Failed);
    EXPECT_EQ(noFolder.reason, "无法写入 " + path + "/x.csv（文件夹不存在）");

    // No room for the file: a size limit on this process stands in for a full
    // disk, since both fail the write part way through. All orders make a
    // file of about 30 KB, the delivery orders one of about 10 KB, which a
    // buffered write would only send to the disk when the file is closed.
    for (const HistoryFilter& filter : {HistoryFilter::All(), HistoryFilter::Deliveries()}) {
        ExportResult full;
        {
            // The limit holds only inside this block, and both exports outgrow 4096 bytes.
            FileSizeLimit limit(4096);
            full = ExportOrders(data.db(), filter, QString(), {}, path, {});
        }
        EXPECT_EQ(full.kind, ExportResult::Failed) << filter.deliveriesOnly;
        EXPECT_EQ(full.reason, "无法写入 " + path + "（文件超出大小限制）");
        keptAlone();
    }

    // A folder without write permission; root writes anyway.
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const ExportResult denied = ExportOrders(data.db(), HistoryFilter::All(), QString(), {}, path, {});
        // Write permission is restored before the checks, so that keptAlone and the temporary
        // folder's clean-up can both work.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(denied.kind, ExportResult::Failed);
        EXPECT_EQ(denied.reason, "无法写入 " + path + "（没有写入权限）");
        keptAlone();
    }
}
