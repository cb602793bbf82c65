/*
 * Tests the print-settings rules that clamp the copy count and range-check the eleven font sizes,
 * then drives PrintSettingsWindow through the object names of its children. The fixture stores a
 * full set of settings. open() builds a fresh window whose refresh callback bumps a counter, and
 * ScriptedDialogs records each message and answers file choices. 按钮2 applies and keeps the window
 * open, while 按钮1 saves and closes it. The last tests check that a direct printer becomes one
 * stored address, and that a test receipt sent to a file device decodes to the dots ReceiptDots
 * renders.
 */
#include "common/AppPaths.h"
#include "printing/EscPosDecoder.h"
#include "printing/PrinterAddress.h"
#include "printing/ReceiptDots.h"
#include "receipt/PaperType.h"
#include "receipt/PrintReceipt.h"
#include "receipt/ReceiptContent.h"
#include "receipt/PngImage.h"
#include "receipt/PrintSettingsRules.h"
#include "receipt/PrintSettingsWindow.h"
#include "receipt/ReceiptStyle.h"
#include "storage/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// This range text is shared by every failing box except index 9, whose message adds a prefix and a
// note.
const QString kRangeMessage = QStringLiteral("字体大小超出设定，请将字体大小控制在数值 7-30 的范围内。");

TEST(PrintSettingsRulesTest, Copies)
{
    // Counts above 4 are lowered to 4; zero, negative, empty and non-numeric text become 1; 2 and
    // 4 stay as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "4"}, {"4", "4"}, {"0", "1"}, {"-2", "1"}, {"", "1"}, {"x", "1"}, {"2", "2"}};
    for (const auto& [typed, checked] : cases)
        EXPECT_EQ(CheckedCopies(QString::fromLatin1(typed)), QString::fromLatin1(checked)) << typed;
}

TEST(PrintSettingsRulesTest, FontSizes)
{
    struct Case {
        const char* sizes;
        int failingBox;
    };
    // Boxes are zero-based here; index 9 accepts 0 as well as 7–30, as the second case shows,
    // while index 0 at 0 fails.
    const Case cases[] = {
        {"9|9|9|9|9|9|12|9|9|12|12", -1}, {"7|30|9|9|9|9|9|9|9|0|9", -1},
        {"9|9|9|9|9|9|9|9|9|6|9", 9},     {"9|9|9|9|9|9|9|9|9|31|9", 9},
        {"0|9|9|9|9|9|9|9|9|9|9", 0},     {"9|9|9|9|9|6|9|9|9|9|9", 5},
        {"9|9|9|9|9|9|9|9|9|9|31", 10},   {"9|abc|9|9|9|9|9|9|9|9|9", 1},
        {"31|9|9|9|9|9|9|9|9|6|9", 9}, // 已支付 is checked first
    };
    for (const Case& c : cases) {
        // The sizes go in as separate strings, so "abc" in box 1 fails just like an out-of-range
        // number.
        const FontSizeCheck check = CheckFontSizes(QString::fromLatin1(c.sizes).split(u'|'));
        EXPECT_EQ(check.failingBox, c.failingBox) << c.sizes;
        // Index 9 gets its own message beginning with 已支付; any other failure gets the shared range
        // text.
        if (c.failingBox == 9) {
            EXPECT_TRUE(check.message.startsWith(u"已支付 字体大小超出设定")) << c.sizes;
        } else if (c.failingBox >= 0) {
            EXPECT_EQ(check.message, kRangeMessage);
        }
    }
}

class PrintSettingsWindowTest : public ::testing::Test {
protected:
    // As in the receipt test, folder comes before settings among the members, so the database
    // exists before the store opens it.
    PrintSettingsWindowTest() : settings(folder.db())
    {
        const QList<QPair<QString, QString>> values = {
            {QStringLiteral("小票类型"), QStringLiteral("0")},
            {QStringLiteral("设置类型"), QStringLiteral("1")},
            {QStringLiteral("字体大小"), QStringLiteral("9|9|9|9|9|9|12|9|9|12|12")},
            {QStringLiteral("勾选加粗"), QStringLiteral("0|0|0|0|0|0|1|0|0|1|1")},
            {QStringLiteral("附带信息1勾选"), QStringLiteral("1")},
            {QStringLiteral("附带信息1"), QStringLiteral("电话123")},
            {QStringLiteral("附带信息2勾选"), QStringLiteral("0")},
            {QStringLiteral("附带信息2"), QString()},
            {QStringLiteral("顶部图片勾选"), QStringLiteral("1")},
            {QStringLiteral("底部图片勾选"), QStringLiteral("1")},
            {QStringLiteral("打印份数"), QStringLiteral("2")}};
        for (const auto& [key, value] : values)
            settings.WriteSetting(key, value);
    }

    // Replaces any open window with a new one, so each call rereads the stored settings; the
    // refresh callback only increments refreshes.
    void open(std::function<ReceiptContent()> currentReceipt = {})
    {
        window = std::make_unique<PrintSettingsWindow>(settings, [this] { ++refreshes; }, std::move(currentReceipt));
        window->show();
    }
    template<typename T> T* child(const QString& name) { return window->findChild<T*>(name); }
    // Size boxes are numbered from 1, so sizeBox(10) edits the tenth list entry, index 9.
    QLineEdit* sizeBox(int n) { return child<QLineEdit>(QStringLiteral("编辑框字体大小") + QString::number(n)); }
    QString stored(const char16_t* key) { return settings.ReadSetting(QString::fromUtf16(key)); }

    TestDataFolder folder;
    SettingsStore settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<PrintSettingsWindow> window;
    int refreshes = 0;
};

TEST_F(PrintSettingsWindowTest, OpensWithTheStoredValues)
{
    open();
    EXPECT_EQ(window->windowTitle(), u"打印设置");
    EXPECT_EQ(child<QComboBox>(QStringLiteral("组合框_小票类型"))->currentText(), u"58小票");
    EXPECT_EQ(child<QComboBox>(QStringLiteral("组合框_设置类型"))->currentText(), u"自定义");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框1"))->text(), u"电话123");
    // 附带信息2 is stored empty, yet the box shows this text, so an empty value is replaced by a
    // default.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框2"))->text(), u"订餐微信号:wqmt****");
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("选择框1"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("选择框2"))->isChecked());
    EXPECT_EQ(sizeBox(7)->text(), u"12");
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("选择框_加粗_11"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("选择框_加粗_1"))->isChecked());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框份数"))->text(), u"2");
    EXPECT_FALSE(child<QLabel>(QStringLiteral("图片框1"))->pixmap().isNull()); // the default picture
    // The default picture is only displayed; no file is written until a picture is chosen and
    // applied.
    EXPECT_FALSE(QFile::exists(AppPaths::topPicturePath()));
}

TEST_F(PrintSettingsWindowTest, ApplySavesEveryValue)
{
    open();
    child<QComboBox>(QStringLiteral("组合框_小票类型"))->setCurrentIndex(1);
    child<QCheckBox>(QStringLiteral("选择框2"))->setChecked(true);
    child<QLineEdit>(QStringLiteral("编辑框2"))->setText(QStringLiteral("微信abc"));
    sizeBox(10)->setText(QStringLiteral("0"));
    sizeBox(1)->setText(QStringLiteral("14"));
    child<QCheckBox>(QStringLiteral("选择框_加粗_2"))->setChecked(true);
    child<QLineEdit>(QStringLiteral("编辑框份数"))->setText(QStringLiteral("7"));
    // 按钮2 applies: it saves, calls the refresh callback once and keeps the window open.
    child<QPushButton>(QStringLiteral("按钮2"))->click();

    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(refreshes, 1);
    // The typed 7 is clamped to 4 in the box as well as in the store, as CheckedCopies does.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框份数"))->text(), u"4");
    EXPECT_EQ(stored(u"打印份数"), u"4");
    EXPECT_EQ(stored(u"小票类型"), u"1");
    EXPECT_EQ(stored(u"设置类型"), u"1");
    EXPECT_EQ(stored(u"附带信息2勾选"), u"1");
    EXPECT_EQ(stored(u"附带信息2"), u"微信abc");
    // Box 1 became 14 and box 10 became 0, the one box where 0 is allowed; the other entries keep
    // their stored values.
    EXPECT_EQ(stored(u"字体大小"), u"14|9|9|9|9|9|12|9|9|0|12");
    // Checking 选择框_加粗_2 sets the second flag, because the bold boxes follow the same one-based
    // order as the size boxes.
    EXPECT_EQ(stored(u"勾选加粗"), u"0|1|0|0|0|0|1|0|0|1|1");
    // No picture was chosen, so none is written.
    EXPECT_FALSE(QFile::exists(AppPaths::topPicturePath()));
    EXPECT_FALSE(QFile::exists(AppPaths::bottomPicturePath()));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PrintSettingsWindowTest, CopiesBoxNeverBelowOne)
{
    open();
    auto* copies = child<QLineEdit>(QStringLiteral("编辑框份数"));
    // Each setText is corrected at once, so the box never holds a value below 1, even before
    // apply.
    for (const QString& text : {QStringLiteral("-"), QString(), QStringLiteral("0")}) {
        copies->setText(text);
        EXPECT_EQ(copies->text(), u"1") << text.toStdString();
    }
    copies->setText(QStringLiteral("3"));
    EXPECT_EQ(copies->text(), u"3");
}

TEST_F(PrintSettingsWindowTest, OutOfRangeSizeStopsWithFocus)
{
    struct Case {
        int box;
        const char* text;
        bool paidMessage;
    };
    // Box 10 holds index 9, so only its case expects the 已支付 message; each case opens a fresh
    // window.
    for (const Case& c : {Case{10, "6", true}, Case{3, "31", false}, Case{1, "0", false}}) {
        open();
        sizeBox(c.box)->setText(QString::fromLatin1(c.text));
        // Clearing after setText means only the dialogs raised by the click are counted.
        dialogs.clear();
        child<QPushButton>(QStringLiteral("按钮1"))->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().title, u"提示");
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
        const QString expected =
            c.paidMessage ? QStringLiteral("已支付 字体大小超出设定，请将字体大小控制在数值 7-30 的范围内。\n"
                                           "注意：已支付 字体大小数值设置为 0 时打印及预览将不显示 已支付 ")
                          : kRangeMessage;
        EXPECT_EQ(dialogs.last().text, expected);
        // The offending box gets the focus with its whole text selected, and nothing is stored or
        // refreshed.
        EXPECT_EQ(window->focusWidget(), sizeBox(c.box));
        EXPECT_EQ(sizeBox(c.box)->selectedText(), QString::fromLatin1(c.text));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(stored(u"字体大小"), u"9|9|9|9|9|9|12|9|9|12|12");
    }
}

TEST_F(PrintSettingsWindowTest, DefaultModeGreysOutCustomControls)
{
    open();
    auto* mode = child<QComboBox>(QStringLiteral("组合框_设置类型"));
    // Index 0 is the default mode, which disables the picture and font controls but keeps the
    // extra-info, paper and copies controls usable.
    mode->setCurrentIndex(0);
    for (const char16_t* name : {u"选择框3", u"选择框4", u"编辑框_顶部图片", u"编辑框_底部图片",
                                 u"顶部图片选择按钮1", u"顶部图片选择按钮2", u"编辑框字体大小5",
                                 u"选择框_加粗_11"}) {
        EXPECT_FALSE(child<QWidget>(QString::fromUtf16(name))->isEnabled());
    }
    for (const char16_t* name : {u"选择框1", u"编辑框2", u"组合框_小票类型", u"编辑框份数"})
        EXPECT_TRUE(child<QWidget>(QString::fromUtf16(name))->isEnabled());

    // 按钮1 stores the mode and closes the window but leaves the font sizes untouched.
    child<QPushButton>(QStringLiteral("按钮1"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(u"设置类型"), u"0");
    EXPECT_EQ(stored(u"字体大小"), u"9|9|9|9|9|9|12|9|9|12|12");

    // Reopening with the default mode stored keeps the size boxes disabled until the custom mode
    // is chosen again.
    open();
    EXPECT_FALSE(sizeBox(1)->isEnabled());
    child<QComboBox>(QStringLiteral("组合框_设置类型"))->setCurrentIndex(1);
    EXPECT_TRUE(sizeBox(1)->isEnabled());
}

TEST_F(PrintSettingsWindowTest, ChosenPictureWithAdviceIsWrittenOnApply)
{
    const QString chosen = folder.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(QImage(500, 300, QImage::Format_RGB32).save(chosen, "PNG"));
    open();
    // The scripted file dialog returns this path when the window asks for a file.
    dialogs.answerFile(chosen);
    child<QPushButton>(QStringLiteral("顶部图片选择按钮1"))->click();
    EXPECT_EQ(dialogs.lastFilter, u"PNG图片|*.png");
    ASSERT_EQ(dialogs.shown().size(), 2); // the file dialog, then the advice
    EXPECT_EQ(dialogs.last().text,
              u"选用图片时建议选用较低清晰度的图片，图片过于清晰将影响您的打印速度。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框_顶部图片"))->text(), chosen);

    // Applying copies the chosen file byte for byte to the top picture path, and the bottom
    // picture stays unwritten.
    child<QPushButton>(QStringLiteral("按钮2"))->click();
    QFile written(AppPaths::topPicturePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile original(chosen);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), original.readAll());
    EXPECT_FALSE(QFile::exists(AppPaths::bottomPicturePath()));
}

TEST_F(PrintSettingsWindowTest, MissingSentinelSavesNothing)
{
    // Removing the 字体大小 row leaves the window with empty size boxes.
    folder.exec(QStringLiteral("delete from 记录 where 记录内容='字体大小'"));
    open();
    sizeBox(1)->setText(QStringLiteral("9")); // the missing list left it empty
    // Changing the paper makes it visible in 小票类型 whether the save went through.
    child<QComboBox>(QStringLiteral("组合框_小票类型"))->setCurrentIndex(1);
    child<QPushButton>(QStringLiteral("按钮2"))->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The save is refused with this text and no icon, and 小票类型 keeps its old value, yet the
    // refresh callback still runs once.
    EXPECT_EQ(dialogs.last().text, u"设置失败.错误7763");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::None);
    EXPECT_EQ(stored(u"小票类型"), u"0");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PrintSettingsWindowTest, EveryControlLiesInsideItsPage)
{
    open();
    auto* tabs = child<QTabWidget>(QStringLiteral("选择夹1"));
    // Three tabs, each with at least twelve direct child controls, all of which must fit inside
    // their page's rectangle.
    ASSERT_EQ(tabs->count(), 3);
    for (int i = 0; i < tabs->count(); ++i) {
        // Each tab is made current first, so its page is shown when its geometry is read.
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->widget(i);
        const auto controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_GE(controls.size(), 12);
        for (const QWidget* control : controls) {
            EXPECT_TRUE(page->rect().contains(control->geometry()))
                << tabs->tabText(i).toStdString() << ": " << control->objectName().toStdString() << " "
                << control->metaObject()->className() << " at y " << control->geometry().y();
        }
    }
    // The window's own direct children must fit inside the window as well.
    for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(window->rect().contains(control->geometry())) << control->objectName().toStdString();
    // The copies row stays below the tab control.
    EXPECT_GT(child<QLineEdit>(QStringLiteral("编辑框份数"))->y(), tabs->geometry().bottom());
}

TEST_F(PrintSettingsWindowTest, UnusablePictureIsRefusedAndTheOldOneKept)
{
    // A JPEG-encoded file with a .png name must be refused because of its content, whatever its
    // suffix says.
    const QString jpeg = folder.path() + QStringLiteral("/photo.png");
    ASSERT_TRUE(QImage(40, 40, QImage::Format_RGB32).save(jpeg, "JPG"));
    const QString huge = folder.path() + QStringLiteral("/huge.png");
    // 8192×8192 is over the 4096 limit named in the message; a filled one-bit image keeps the file
    // small.
    QImage hugeImage(8192, 8192, QImage::Format_Mono);
    hugeImage.fill(0);
    ASSERT_TRUE(hugeImage.save(huge, "PNG"));
    const QString good = folder.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(QImage(200, 100, QImage::Format_RGB32).save(good, "PNG"));

    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {{jpeg, QStringLiteral("所选文件不是可用的PNG图片。")},
                          {huge, QStringLiteral("图片太大，请选择4096×4096像素以内的PNG图片。")}};
    for (const Case& c : cases) {
        open();
        // A good picture is chosen first, so the test can show that a refused one leaves it in
        // place.
        dialogs.answerFile(good);
        child<QPushButton>(QStringLiteral("顶部图片选择按钮1"))->click();
        // The preview is captured here so it can be compared after the refusal.
        const QImage shown = child<QLabel>(QStringLiteral("图片框1"))->pixmap().toImage();
        dialogs.clear();
        dialogs.answerFile(c.file);
        child<QPushButton>(QStringLiteral("顶部图片选择按钮1"))->click();
        ASSERT_EQ(dialogs.shown().size(), 2) << c.file.toStdString(); // the file dialog, then the refusal
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框_顶部图片"))->text(), good);
        EXPECT_EQ(child<QLabel>(QStringLiteral("图片框1"))->pixmap().toImage(), shown);

        child<QPushButton>(QStringLiteral("按钮2"))->click();
        // Apply still writes the earlier good picture, at 200×100.
        EXPECT_EQ(loadPng(AppPaths::topPicturePath()).size(), QSize(200, 100));
    }
}

} // namespace

namespace {

TEST_F(PrintSettingsWindowTest, DirectPrinterIsCheckedAndStoredAsOneAddress)
{
    // Listening and then closing yields a local port with nothing behind it, so a connection check
    // fails there.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString port = QString::number(closed.serverPort());
    closed.close();
    // Port 70000 is out of range, 0 and 100000 dots per line are refused, and a USB printer needs
    // a device path; none of these cases stores anything.
    struct Case {
        int kind; // 组合框_打印方式: 0 print dialog, 1 USB, 2 network, 3 serial, 4 queue
        QString connection, dots;
        const char* message; // part of the message shown, "" for none
        QString stored;
    } cases[] = {
        {2, QStringLiteral("127.0.0.1:70000"), QString(), "端口", QString()},
        {2, QStringLiteral("127.0.0.1"), QStringLiteral("0"), "每行点数", QString()},
        {2, QStringLiteral("127.0.0.1"), QStringLiteral("100000"), "每行点数", QString()},
        {1, QString(), QString(), "设备路径", QString()},
        // Switched off while it is set up: stored, with a warning.
        {2, QStringLiteral("127.0.0.1:") + port, QStringLiteral("576"), "打印机设置已保存",
         QStringLiteral("escpos+tcp://127.0.0.1:") + port + QStringLiteral("?dots=576")},
        {0, QString(), QString(), "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection.toStdString());
        // The stored address is cleared before each case, so a case's result cannot come from an
        // earlier one.
        settings.WriteSetting(QStringLiteral("小票打印机地址"), QString());
        dialogs.clear();
        open();
        child<QComboBox>(QStringLiteral("组合框_打印方式"))->setCurrentIndex(c.kind);
        child<QLineEdit>(QStringLiteral("编辑框_打印机连接"))->setText(c.connection);
        child<QLineEdit>(QStringLiteral("编辑框_每行点数"))->setText(c.dots);
        child<QPushButton>(QStringLiteral("按钮2"))->click();
        const QStringList messages = dialogs.messages();
        if (*c.message == 0) {
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'\n'));
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message))) << qPrintable(messages[0]);
        }
        // The refused cases and the print dialog store an empty address; only the network case on
        // the closed port is stored.
        EXPECT_EQ(stored(u"小票打印机地址").toStdString(), c.stored.toStdString());
    }
    // The stored address comes back into the fields.
    settings.WriteSetting(QStringLiteral("小票打印机地址"),
                          QStringLiteral("escpos+serial:///dev/ttyUSB0?baud=19200&cut=full&drawer=5"));
    open();
    // The serial scheme selects kind 3, the path fills the connection box, and cut=full and
    // drawer=5 each come back as index 2 of their combo boxes.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("组合框_打印方式"))->currentIndex(), 3);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("编辑框_打印机连接"))->text(), u"/dev/ttyUSB0");
    EXPECT_EQ(child<QComboBox>(QStringLiteral("组合框_波特率"))->currentText(), u"19200");
    EXPECT_EQ(child<QComboBox>(QStringLiteral("组合框_切纸"))->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("组合框_钱箱"))->currentIndex(), 2);
}

// The test receipt is the form's receipt as the printer prints it, under the
// ruler; a form with no line gives a sample order instead of a bare receipt.
TEST_F(PrintSettingsWindowTest, TestReceiptPrintsTheFormsReceiptUnderARuler)
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("lp0"));
    QString error;
    // The expected dots use the same file device with a full cut that the window prints to below.
    const auto address = PrinterAddress::parse(QStringLiteral("escpos+file://") + device + QStringLiteral("?cut=full"), &error);
    ASSERT_TRUE(address) << qPrintable(error);
    // Width and paper type come from the same settings and ini file the window uses, so both
    // renderings agree.
    const int width = ReadPrintWidth(settings, folder.iniPath());
    const bool paper58 = ReadPaperType(settings) == PaperType::Mm58;
    // The expected image is the form's ReceiptDots, with the ruler added by WithDotRuler at the
    // address's dots per mm.
    const auto dotsOf = [&](const ReceiptContent& content) {
        return WithDotRuler(
            ReceiptDots(*address, width, paper58, ReceiptStyle::fromSettings(settings), content, nullptr, nullptr),
            address->dotsPerMm);
    };
    ReceiptContent onForm;
    onForm.orderNumber = QStringLiteral("77");
    onForm.payment = QStringLiteral("微信支付");
    onForm.total = QStringLiteral("88");
    // The trailing empty row shows that empty form rows do not stop the form's own receipt from
    // being printed.
    onForm.lines = {{QStringLiteral("红烧鲫鱼"), QStringLiteral("2"), QStringLiteral("条"), QStringLiteral("88")}, {}};
    ReceiptContent blankForm;
    blankForm.orderNumber = QStringLiteral("78");
    // The form holds only empty rows, so the window prints a sample order instead.
    blankForm.lines = {{}, {}};

    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank ? "blank form" : "order on the form");
        const ReceiptContent& form = blank ? blankForm : onForm;
        // The device file is recreated empty each round, so the decoder sees only that round's
        // output.
        QFile::remove(device);
        QFile(device).open(QIODevice::WriteOnly);
        dialogs.clear();
        // The window takes its current receipt from this supplier when the test button is pressed.
        open([&form] { return form; });
        child<QComboBox>(QStringLiteral("组合框_打印方式"))->setCurrentIndex(1);
        child<QLineEdit>(QStringLiteral("编辑框_打印机连接"))->setText(device);
        // Index 2 matches the ?cut=full of the expected address.
        child<QComboBox>(QStringLiteral("组合框_切纸"))->setCurrentIndex(2);
        child<QPushButton>(QStringLiteral("按钮_打印测试小票"))->click();
        // The print finishes asynchronously, so events are pumped for up to 15 seconds until the
        // window reports it.
        QDeadlineTimer deadline(15000);
        while (dialogs.messages().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(dialogs.messages(), QStringList{QStringLiteral("测试小票已送到打印机。")});

        QFile written(device);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const DecodedStream decoded = decodeEscPos(written.readAll());
        ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        // The stream must decode without error into exactly one receipt image.
        ASSERT_EQ(decoded.receipts.size(), 1);
        const QImage& printed = decoded.receipts[0].image;
        const QImage formDots = dotsOf(form);
        if (!blank) {
            EXPECT_EQ(printed, formDots);
        } else {
            // A sample order with lines, not the empty form.
            EXPECT_NE(printed, formDots);
            // The sample order is taller than the form's two blank rows.
            EXPECT_GT(printed.height(), formDots.height());
        }
    }
}

} // namespace
