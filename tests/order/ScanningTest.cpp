/*
 * Checks how the order form's code box handles scanned input. It covers weighed-item labels and
 * product barcodes typed at scanner speed or slowly, labels with a bad check digit or an unknown
 * item, and the same digits once label reading is switched off. The fixture adds three menu items,
 * shows the form with focus in the code box, and reads the order back through the draft's lines
 * model. scan() types the text and Enter with a delay between keys. Each case then checks the
 * lines, the dialogs, and what is left selected in the box.
 */
#include "order/FunctionKeys.h"
#include "session/OrderDraft.h"
#include "receipt/RecordingPrinter.h"
#include "reports/SalesStatistics.h"
#include "scanning/ScanSettings.h"
#include "storage/ReportStore.h"
#include "storage/SettingsStore.h"
#include "support/OrderFormFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// The order form with two weighed items and one packaged item beside the template's.
class ScanningTest : public OrderFormFixture {
protected:
    void SetUp() override
    {
        // These rows are inserted before the fixture's SetUp, so they are already in the menu
        // table when the form is built. 313 is priced per 斤 while its label gives grams, and only
        // 301 has a product barcode.
        data.exec(QStringLiteral("insert into 菜单 (代码,字母,菜名,价格,单位,条码) values "
                                 "('312','pg','苹果',12.8,'公斤',''),('313','xj','香蕉',6,'斤',''),"
                                 "('301','kl','可乐',3.5,'瓶','6901234567892')"));
        OrderFormFixture::SetUp();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(QApplication::focusWidget(), box());
    }
    QLineEdit* box() { return ui().编辑框_项目代号; }
    // Types the text and Enter into the code box, `delayMs` between keys.
    void scan(const QString& text, int delayMs = 1)
    {
        QTest::keyClicks(box(), text, Qt::NoModifier, delayMs);
        QTest::keyClick(box(), Qt::Key_Return, Qt::NoModifier, delayMs);
    }
    // The order's lines as name|quantity|unit|amount.
    QStringList lines()
    {
        QStringList shown;
        const OrderLinesModel& model = form->draft().lines();
        // Rows that isLine rejects are left out, so only item lines appear, each joined as
        // name|quantity|unit|amount.
        for (int row = 1; row < model.rowCount(); ++row)
            if (model.isLine(row))
                shown << QStringList({model.cell(row, NameColumn), model.cell(row, QuantityColumn),
                                      model.cell(row, UnitColumn), model.cell(row, AmountColumn)})
                             .join(u'|');
        return shown;
    }
};

TEST_F(ScanningTest, TwoLabelsAtScannerSpeedGiveTwoLinesStoredAndCountedByWeight)
{
    RecordingPrinter printer;
    form->setReceiptPrinter(&printer);
    scan(QStringLiteral("2000312015462")); // 1.546 kg of 苹果 at 12.8
    scan(QStringLiteral("2000313005233")); // 523 g of 香蕉 at 6 a 斤
    // 19.8 is 1.546 × 12.8 = 19.7888 rounded to one place. 523 g is 1.046 斤, and 1.046 × 6 = 6.276
    // gives 6.3. The total 26.1 is the sum of the two rounded amounts.
    EXPECT_EQ(lines(), QStringList({"苹果|1.546|公斤|19.8", "香蕉|1.046|斤|6.3"}));
    EXPECT_EQ(ui().编辑框_合计->text(), QStringLiteral("26.1"));
    EXPECT_EQ(box()->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "a scan asks nothing";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QTest::qWait(FunctionKeys::kRepeatGapMs * 2); // a function key acts once it is surely released
    // Both lines are stored with the quantities shown on the form, not the raw gram figure.
    EXPECT_EQ(data.scalar(QStringLiteral("select group_concat(菜名 || '|' || 数量, ',') from 存单详单")),
              QStringLiteral("苹果|1.546,香蕉|1.046"));
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_NE(printer.jobs[0].page.find(QStringLiteral("1.546公斤")), nullptr);

    ReportStore store(data.db());
    const SalesReport day = BuildDaySales(store, QString(), QStringLiteral("所有商品"), QStringLiteral("2024年3月7日"));
    ASSERT_TRUE(day.found);
    QStringList firstColumns;
    for (int row = 0; row < day.grid.rowCount(); ++row)
        firstColumns << day.grid.text(row, 0) + u'|' + day.grid.text(row, 1);
    EXPECT_TRUE(firstColumns.contains(QStringLiteral("2024-03-07 09:05:00|苹果(1.546)"))) << firstColumns.join(u',').toStdString();
    // 2.592 is 1.546 + 1.046: the day's total adds the stored quantities as plain numbers,
    // whatever their units.
    EXPECT_TRUE(firstColumns.contains(QStringLiteral("总销售量：2.592|"))) << firstColumns.join(u',').toStdString();
}

TEST_F(ScanningTest, ProductBarcodesBadLabelsAndHandTyping)
{
    const QString checkMessage = QStringLiteral("条码校验错误，请重新扫描。");
    // Each case gives the text, the key delay, whether a product's quantity is asked, the scripted
    // answer, and the expected lines, message and box text. A quantity answered as 3 gives 3 × 3.5
    // = 10.5. The two label cases for item 312 differ only in their final digit.
    const struct {
        const char* what;
        QString text;
        int delayMs;
        bool askQuantity;
        std::optional<QString> promptAnswer;
        QStringList lines;
        QString message;
        QString leftInBox; // selected, so the next scan replaces it
    } cases[] = {
        {"product barcode", "6901234567892", 1, false, std::nullopt, {"可乐|1|瓶|3.5"}, {}, {}},
        {"product barcode, quantity asked", "6901234567892", 1, true, "3", {"可乐|3|瓶|10.5"}, {}, "6901234567892"},
        {"label typed slowly by hand", "2000312010009", 20, false, std::nullopt, {"苹果|1|公斤|12.8"}, {}, {}},
        {"wrong check digit", "2000312010008", 1, false, std::nullopt, {}, checkMessage, "2000312010008"},
        {"unknown item", "2000099010001", 1, false, std::nullopt, {}, "没有找到条码对应的商品：00099", "2000099010001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lines, the box and the recorded dialogs are reset so each case starts from an empty
        // order.
        form->draft().lines().setRows({});
        box()->clear();
        dialogs.clear();
        // A fresh ScanSettings is built for each case, so every field except askProductQuantity
        // keeps its default and nothing carries over from the previous case.
        ScanSettings settings;
        settings.askProductQuantity = c.askQuantity;
        WriteScanSettings(form->settings(), settings);
        if (c.promptAnswer)
            dialogs.answerPrompt(*c.promptAnswer);
        scan(c.text, c.delayMs);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(dialogs.messages(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        // Exactly one dialog is expected when a prompt was answered or a message was expected, and
        // none otherwise.
        EXPECT_EQ(dialogs.shown().size(), (c.promptAnswer || !c.message.isEmpty()) ? 1 : 0);
        // A bad scan's message does not wait for an answer: the next scan goes on.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.last().kind, QStringLiteral("notice"));
        }
        EXPECT_EQ(QApplication::focusWidget(), box());
        // After a product barcode with its quantity asked, or after a bad scan, the digits stay in
        // the box and are selected. A plain good scan empties the box.
        EXPECT_EQ(box()->text(), c.leftInBox);
        EXPECT_EQ(box()->selectedText(), c.leftInBox);
    }
}

TEST_F(ScanningTest, WithLabelsSwitchedOffTheDigitsAreATypedCode)
{
    ScanSettings off;
    off.label.enabled = false;
    WriteScanSettings(form->settings(), off);
    // With label reading off, the thirteen digits are looked up as a typed code; none matches, so
    // no line is added and the digits stay in the box.
    scan(QStringLiteral("2000312015462"));
    EXPECT_EQ(lines(), QStringList());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no item's code holds the digits: nothing to ask";
    EXPECT_EQ(box()->text(), QStringLiteral("2000312015462"));
}

} // namespace
