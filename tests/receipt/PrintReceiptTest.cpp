/*
 * Drives PrintReceipt against a RecordingPrinter and against a Qt PDF printer. The tests check how
 * many jobs each mode starts, which job shows the dialog and carries pictures, how the width entry
 * in the ini file is read and appended, and where text lands on the PDF pages. The fixture stores
 * receipt settings in a temporary database and fills a one-line order numbered 5. Each test may
 * add pictures or ini content before printing. The PDF tests read their output back through the
 * pdftotext and pdfinfo tools, so those tools must be installed.
 */
#include "RecordingPrinter.h"

#include "common/AppPaths.h"
#include "common/Gbk.h"
#include "receipt/PrintReceipt.h"
#include "receipt/QtReceiptPrinter.h"
#include "receipt/ReceiptContent.h"
#include "storage/SettingsStore.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class PrintReceiptTest : public ::testing::Test {
protected:
    // settings opens the folder's database, which works because folder is declared before settings
    // and so is constructed first; the values stored below then feed every print in the fixture.
    PrintReceiptTest() : settings(folder.db())
    {
        const QList<QPair<QString, QString>> values = {
            {QStringLiteral("小票类型"), QStringLiteral("0")},
            {QStringLiteral("设置类型"), QStringLiteral("1")},
            {QStringLiteral("字体大小"), QStringLiteral("9|9|9|9|9|9|12|9|9|12|12")},
            {QStringLiteral("勾选加粗"), QStringLiteral("0|0|0|0|0|0|1|0|0|1|1")},
            {QStringLiteral("顶部图片勾选"), QStringLiteral("1")},
            {QStringLiteral("底部图片勾选"), QStringLiteral("1")},
            {QStringLiteral("打印份数"), QStringLiteral("3")}};
        for (const auto& [key, value] : values)
            settings.WriteSetting(key, value);
        content.orderNumber = QStringLiteral("5");
        content.total = QStringLiteral("12");
        // One line: a name, a quantity, an empty unit and a price that matches the total of 12.
        content.lines = {{QStringLiteral("鱼"), QStringLiteral("1"), QString(), QStringLiteral("12")}};
    }

    // The top picture is 430×189 and the bottom one is square; both are written where AppPaths
    // says the printing code looks for them.
    void writePictures()
    {
        ASSERT_TRUE(QImage(430, 189, QImage::Format_RGB32).save(AppPaths::topPicturePath(), "PNG"));
        ASSERT_TRUE(QImage(430, 430, QImage::Format_RGB32).save(AppPaths::bottomPicturePath(), "PNG"));
    }

    void writeIni(const QByteArray& bytes)
    {
        QFile file(folder.iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray readIni()
    {
        QFile file(folder.iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every fixture print goes to the recording printer with the fixture's settings and the
    // folder's ini path, so each call also reads or writes that ini file.
    bool print(PrintMode mode) { return PrintReceipt(printer, mode, content, settings, folder.iniPath()); }

    TestDataFolder folder;
    SettingsStore settings;
    ReceiptContent content;
    RecordingPrinter printer;
};

TEST_F(PrintReceiptTest, PrintOnlyIsOneJobWithPictures)
{
    writePictures();
    EXPECT_TRUE(print(PrintMode::PrintOnly));
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(printer.jobs[0].dialog);
    EXPECT_TRUE(printer.jobs[0].ended);
    ASSERT_EQ(printer.jobs[0].page.pictures.size(), 2);
    // The top picture is scaled to the 480 width: 189 × 480 / 430 is about 211, which gives a
    // target 210 high at the page's top left.
    EXPECT_EQ(printer.jobs[0].page.pictures[0].target, QRect(0, 0, 480, 210));
}

TEST_F(PrintReceiptTest, FurtherCopiesAreJobsWithoutDialogOrPictures)
{
    writePictures();
    // With 打印份数 at 3, AfterSettling starts three jobs, and only the first asks with a dialog and
    // draws the pictures.
    EXPECT_TRUE(print(PrintMode::AfterSettling));
    ASSERT_EQ(printer.jobs.size(), 3);
    EXPECT_EQ(printer.jobs[0].page.pictures.size(), 2);
    for (int copy : {0, 1, 2})
        EXPECT_EQ(printer.jobs[copy].name, u"小票 #5");
    for (int copy : {1, 2}) {
        const auto& job = printer.jobs[copy];
        EXPECT_FALSE(job.dialog);
        EXPECT_TRUE(job.ended);
        EXPECT_TRUE(job.page.pictures.isEmpty());
        // Without pictures the text starts at the top, and the first text on the page is the " #5
        // " header.
        EXPECT_EQ(job.page.texts.first().y, 0);
        EXPECT_EQ(job.page.find(QStringLiteral(" #5 "))->y, 0);
    }

    // Lowering the copies to 1 leaves a single job, so the count follows the setting on each call.
    settings.WriteSetting(QStringLiteral("打印份数"), QStringLiteral("1"));
    printer.jobs.clear();
    EXPECT_TRUE(print(PrintMode::AfterSettling));
    EXPECT_EQ(printer.jobs.size(), 1);
}

TEST_F(PrintReceiptTest, MissingPicturesTakeNoSpace)
{
    // No picture files were written, so nothing is drawn and nothing pushes the text down.
    EXPECT_TRUE(print(PrintMode::PrintOnly));
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(printer.jobs[0].page.pictures.isEmpty());
    EXPECT_EQ(printer.jobs[0].page.texts.first().y, 0);
}

TEST_F(PrintReceiptTest, FailedStarts)
{
    // A refused dialog starts no job at all, and PrintReceipt reports false.
    printer.cancelDialog = true;
    EXPECT_FALSE(print(PrintMode::AfterSettling));
    EXPECT_TRUE(printer.jobs.isEmpty());

    printer.cancelDialog = false;
    // The second job refuses to start because failJob is compared with the number of jobs already
    // recorded; the first copy is still printed and ended before PrintReceipt gives up with false.
    printer.failJob = 1;
    EXPECT_FALSE(print(PrintMode::AfterSettling));
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(printer.jobs[0].ended);
}

TEST_F(PrintReceiptTest, WidthEntryAppendedAfterEarlierContent)
{
    // Existing entries stay as they are, and the missing 58 width entry is appended in GBK with a
    // CRLF ending, carrying the default 480.
    writeIni(QByteArray("DHH = {x}\r\n"));
    EXPECT_TRUE(print(PrintMode::PrintOnly));
    EXPECT_EQ(readIni(), QByteArray("DHH = {x}\r\n") + toGbk(QStringLiteral("58小票打印宽度 = {480}\r\n")));
}

TEST_F(PrintReceiptTest, WidthFromTheFile)
{
    struct Case {
        const char* paper;
        const char* entry;
        int dashes; // printer separator: width / 9
    };
    // Zero, negative and non-numeric 58 widths all give 53 dashes, the same as the 480 default
    // (480 / 9 truncates to 53); an empty 80 entry falls back to a width that gives 77.
    const Case cases[] = {{"1", "80小票打印宽度 = {720}", 80},
                          {"0", "58小票打印宽度 = {0}", 53},
                          {"0", "58小票打印宽度 = {-40}", 53},
                          {"0", "58小票打印宽度 = {abc}", 53},
                          {"1", "80小票打印宽度 = {}", 77}};
    // Each case rewrites the ini file with only its own entry, so an earlier case's width never
    // carries over.
    for (const Case& c : cases) {
        settings.WriteSetting(QStringLiteral("小票类型"), QString::fromLatin1(c.paper));
        writeIni(toGbk(QString::fromUtf8(c.entry) + QStringLiteral("\r\n")));
        printer.jobs.clear();
        EXPECT_TRUE(print(PrintMode::PrintOnly));
        ASSERT_EQ(printer.jobs.size(), 1);
        // the empty payment stands as a separator too
        EXPECT_EQ(printer.jobs[0].page.count(QString(c.dashes, u'-')), 5) << c.entry;
    }
}

// The standard output of a poppler-utils tool run on a PDF.
QString popplerOutput(const QString& tool, QStringList arguments)
{
    // The tool is found through the PATH; if it is absent or runs longer than ten seconds, the
    // test gets a non-fatal failure and whatever output was read, possibly none, is returned.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000))
        ADD_FAILURE() << tool.toStdString() << " (poppler-utils) is needed";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A QPrinter writing a PDF onto paper of the given size, as a receipt
// printer's own paper setting would; the program itself sets no size.
QtReceiptPrinter pdfPrinter(const QString& pdf, QSizeF paperMm = {})
{
    // The callback sends PDF output to the given file; returning true lets the job start, while a
    // callback returning false acts as a cancelled dialog.
    return QtReceiptPrinter(nullptr, [=](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        if (!paperMm.isEmpty())
            p.setPageSize(QPageSize(paperMm, QPageSize::Millimeter));
        return true;
    });
}

TEST_F(PrintReceiptTest, PrintsToPdfThroughQPrinter)
{
    const QString pdf = folder.path() + QStringLiteral("/receipt.pdf");
    QtReceiptPrinter qtPrinter = pdfPrinter(pdf);
    writePictures();
    EXPECT_TRUE(PrintReceipt(qtPrinter, PrintMode::PrintOnly, content, settings, folder.iniPath()));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must be a real PDF with an embedded font and at least one image, from the pictures
    // written above.
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Font"));
    EXPECT_TRUE(bytes.contains("/Image"));

    // The page holds the receipt's text.
    const QString page = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext -layout keeps each printed line together, so "合计 ￥12" is matched with its inner
    // space.
    for (const char16_t* expected : {u"#5", u"订餐电话", u"合计 ￥12", u"[下单时间]"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(expected))) << page.toStdString();
    // The job carries the order's name.
    EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), {pdf}).contains(u"小票 #5"));

    // A configure callback that returns false stands for a cancelled dialog and makes PrintReceipt
    // return false.
    QtReceiptPrinter cancelled(nullptr, [](QPrinter&) { return false; });
    EXPECT_FALSE(PrintReceipt(cancelled, PrintMode::PrintOnly, content, settings, folder.iniPath()));
}

TEST_F(PrintReceiptTest, LongReceiptOnNarrowPaperRunsOnFromTheTopLeft)
{
    content.lines.clear();
    // Sixty lines at 3 each make the 180 total and overflow 100 mm pages several times.
    for (int i = 1; i <= 60; ++i)
        content.lines.append({QStringLiteral("菜品") + QString::number(i), QStringLiteral("1"), QString(), QStringLiteral("3")});
    content.total = QStringLiteral("180");
    content.notes = QStringLiteral("少放辣");
    const QString pdf = folder.path() + QStringLiteral("/long.pdf");
    // The 58×100 mm paper forces page breaks that the recording printer's endless page never has.
    QtReceiptPrinter qtPrinter = pdfPrinter(pdf, QSizeF(58, 100));
    EXPECT_TRUE(PrintReceipt(qtPrinter, PrintMode::PrintOnly, content, settings, folder.iniPath()));

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    const int pageCount = pages.captured(1).toInt();
    // pdfinfo reports the page count, and the last page is chosen from it below.
    EXPECT_GE(pageCount, 3);
    // Every line printed once, the total and the closing header on the last page.
    const QString all = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (int i : {1, 30, 60})
        EXPECT_EQ(all.count(QStringLiteral("菜品") + QString::number(i) + u' '), 1) << i;
    const QString last = QString::number(pageCount);
    const QString lastPage = popplerOutput(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), last, QStringLiteral("-l"), last, QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The total and the #5 header both land on the last page, so the receipt ends there and is not
    // cut short.
    EXPECT_TRUE(lastPage.contains(u"合计 ￥180")) << lastPage.toStdString();
    EXPECT_TRUE(lastPage.contains(u"#5")) << lastPage.toStdString();

    // No margin of Qt's own: the first line's fill starts at the page's left
    // and top edge (points; Qt's default margin was 10 pt).
    const QString boxes = popplerOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpressionMatch first =
        QRegularExpression(QStringLiteral("<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\"")).match(boxes);
    ASSERT_TRUE(first.hasMatch()) << boxes.toStdString();
    EXPECT_LT(first.captured(1).toDouble(), 1.0);
    EXPECT_LT(first.captured(2).toDouble(), 2.0);
}

} // namespace
