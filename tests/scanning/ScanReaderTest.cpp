/*
 * Checks ReadScan, which turns a scanned text into an order line from either a scale label or a
 * product barcode. The file also tests the check-digit test, the parser for label flag lists and
 * the storing of scan settings. Each case runs ReadScan with the items table, a ScaleLabelFormat
 * built by format and a number of quantity decimals, and compares the outcome, name, quantity,
 * amount and message. NotAScan leaves the text to be looked up as a typed code.
 */
#include "scanning/ScanReader.h"
#include "scanning/ScanSettings.h"
#include "storage/SettingsStore.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Items of a fruit, vegetable and seafood shop. The check digits of the
// labels below were worked out by hand.
const QVector<MenuItem> items = {
    {QStringLiteral("苹果"), 12.8, QStringLiteral("012"), QStringLiteral("pg"), QStringLiteral("公斤")},
    {QStringLiteral("香蕉"), 6, QStringLiteral("13"), QStringLiteral("xj"), QStringLiteral("斤")},
    {QStringLiteral("带鱼"), 4, QStringLiteral("14"), QStringLiteral("dy"), QStringLiteral("两")},
    {QStringLiteral("花椒"), 0.2, QStringLiteral("15"), QStringLiteral("hj"), QStringLiteral("克")},
    {QStringLiteral("西瓜"), 3, QStringLiteral("16"), QStringLiteral("xg"), QStringLiteral("个")},
    {QStringLiteral("牛肉"), 50, QStringLiteral("17"), QStringLiteral("nr"), QStringLiteral(" KG ")},
    {QStringLiteral("可乐"), 3.5, QStringLiteral("301"), QStringLiteral("kl"), QStringLiteral("瓶"),
     QStringLiteral("6901234567892")},
    {QStringLiteral("口香糖"), 2, QStringLiteral("302"), QStringLiteral("kxt"), QStringLiteral("盒"),
     QStringLiteral("96385074")},
    {QStringLiteral("薯片"), 8, QStringLiteral("303"), QStringLiteral("sp"), QStringLiteral("袋"),
     QStringLiteral("036000291452")},
};

// By default the label has flags 20 to 29, five code digits and a weight value, and is switched
// on.
ScaleLabelFormat format(LabelValue value = LabelValue::Weight, int codeLength = 5,
                        const QString& flags = QStringLiteral("20-29"), bool enabled = true)
{
    ScaleLabelFormat f;
    f.enabled = enabled;
    f.flags = flags;
    f.codeLength = codeLength;
    f.value = value;
    return f;
}

const QString checkMessage = QStringLiteral("条码校验错误，请重新扫描。");

TEST(ScanReader, ReadsLabelsAndBarcodesAsTheShopSetThemUp)
{
    const ScaleLabelFormat weight = format();
    const ScaleLabelFormat price = format(LabelValue::Price);
    const struct {
        const char* what;
        QString text;
        ScaleLabelFormat format;
        int decimals;
        ScanOutcome outcome;
        QString name;
        double quantity;
        std::optional<double> amount;
        QString message;
    } cases[] = {
        // weights in the item's unit, three decimals, the amount priced as a keyed line
        {"1 g, code 00012 finds 012", "2000012000010", weight, 1, ScanOutcome::Line, "苹果", 0.001, 0, {}},
        {"99.999 kg, the largest", "2000012999994", weight, 1, ScanOutcome::Line, "苹果", 99.999, 1280, {}},
        {"斤", "2000013005236", weight, 0, ScanOutcome::Line, "香蕉", 1.046, 6.3, {}},
        {"两", "2000014005235", weight, 1, ScanOutcome::Line, "带鱼", 10.46, 41.8, {}},
        {"克", "2000015000376", weight, 1, ScanOutcome::Line, "花椒", 37, 7.4, {}},
        {"kg, any case and blanks", "2000017015002", weight, 1, ScanOutcome::Line, "牛肉", 1.5, 75, {}},
        {"flag 29", "2900012010005", weight, 1, ScanOutcome::Line, "苹果", 1, 12.8, {}},
        {"code of 4", "2000120015005", format(LabelValue::Weight, 4), 1, ScanOutcome::Line, "苹果", 1.5, 19.2, {}},
        {"code of 6", "2000001715000", format(LabelValue::Weight, 6), 1, ScanOutcome::Line, "牛肉", 1.5, 75, {}},
        // prices: the amount exact, the quantity it buys to the quantity decimals
        {"price, 1 decimal", "2000012012341", price, 1, ScanOutcome::Line, "苹果", 1, 12.34, {}},
        {"price, 3 decimals", "2000012012341", price, 3, ScanOutcome::Line, "苹果", 0.964, 12.34, {}},
        {"price buying less than a step", "2000012000058", price, 1, ScanOutcome::Line, "苹果", 0.1, 0.05, {}},
        // product barcodes: quantity 1, priced as keyed
        {"EAN-13", "6901234567892", weight, 1, ScanOutcome::Line, "可乐", 1, std::nullopt, {}},
        {"EAN-8", "96385074", weight, 1, ScanOutcome::Line, "口香糖", 1, std::nullopt, {}},
        {"UPC-A", "036000291452", weight, 1, ScanOutcome::Line, "薯片", 1, std::nullopt, {}},
        // bad labels
        {"wrong check digit", "2000012010003", weight, 1, ScanOutcome::Refused, {}, 1, std::nullopt, checkMessage},
        {"unknown item", "2000099010001", weight, 1, ScanOutcome::Refused, {}, 1, std::nullopt,
         "没有找到条码对应的商品：00099"},
        {"weight 0", "2000012000003", weight, 1, ScanOutcome::Refused, {}, 1, std::nullopt,
         "条码上的重量为0，请重新称重。"},
        {"price 0", "2000012000003", price, 1, ScanOutcome::Refused, {}, 1, std::nullopt,
         "条码上的金额为0，请重新称重。"},
        {"not a weight unit", "2000016005233", weight, 1, ScanOutcome::Refused, {}, 1, std::nullopt,
         "“西瓜”的单位不是重量单位，称重商品的单位应为公斤、千克、kg、斤、两或克。"},
        // not labels: looked up as typed codes
        {"labels switched off", "2000012010002", format(LabelValue::Weight, 5, "20-29", false), 1,
         ScanOutcome::NotAScan, {}, 1, std::nullopt, {}},
        {"flag not chosen", "2000012010002", format(LabelValue::Weight, 5, "21,22"), 1, ScanOutcome::NotAScan, {}, 1,
         std::nullopt, {}},
        {"flag 19", "1900012010006", weight, 1, ScanOutcome::NotAScan, {}, 1, std::nullopt, {}},
        {"unknown barcode", "6901234567899", weight, 1, ScanOutcome::NotAScan, {}, 1, std::nullopt, {}},
        {"a typed code", "012", weight, 1, ScanOutcome::NotAScan, {}, 1, std::nullopt, {}},
        {"not all digits", "2000012O10002", weight, 1, ScanOutcome::NotAScan, {}, 1, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScanResult result = ReadScan(c.text, items, c.format, c.decimals);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.name, c.name);
        EXPECT_DOUBLE_EQ(result.quantity, c.quantity);
        EXPECT_EQ(result.amount.has_value(), c.amount.has_value());
        if (result.amount && c.amount) {
            EXPECT_DOUBLE_EQ(*result.amount, *c.amount);
        }
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(ScanReader, CheckDigitsOfEveryLength)
{
    // One good code for each length, 13, 8 and 12 digits. Changing the last digit breaks each of
    // them, and empty, one-digit and non-digit texts fail.
    for (const char* good : {"6901234567892", "96385074", "036000291452", "2000012999994"})
        EXPECT_TRUE(HasValidCheckDigit(QString::fromLatin1(good))) << good;
    for (const char* bad : {"6901234567893", "96385075", "036000291450", "", "7", "69012345678a2"})
        EXPECT_FALSE(HasValidCheckDigit(QString::fromLatin1(bad))) << bad;
}

TEST(ScanSettings, FlagListsAndRanges)
{
    // Each flag from 20 to 29 is one bit, with bit 0 for 20. So 20-29 gives 0x3ff, 21,22 sets bits
    // 1 and 2 for 0x6, and 21 with 25-27 sets bits 1, 5, 6 and 7 for 0xe2. Blanks and a full-width
    // comma are accepted. A reversed or chained range, a flag outside 20 to 29, a lone digit, an
    // empty list, a trailing comma or a letter gives no mask.
    const struct {
        const char* text;
        std::optional<int> mask;
    } cases[] = {
        {"20-29", 0x3ff}, {"21,22", 0x6}, {" 21 ，25-27", 0xe2}, {"28", 0x100}, {"29-20", std::nullopt},
        {"19", std::nullopt}, {"2", std::nullopt}, {"", std::nullopt}, {"20-25-27", std::nullopt},
        {"20,", std::nullopt}, {"2x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelFlagsFromText(QString::fromUtf8(c.text)), c.mask) << c.text;
}

TEST(ScanSettings, DefaultsAreTheCommonScaleAndChangesAreKept)
{
    TestDataFolder data;
    SettingsStore settings(data.db());
    const ScanSettings defaults = ReadScanSettings(settings);
    EXPECT_TRUE(defaults.label.enabled);
    EXPECT_EQ(defaults.label.flags, "20-29");
    EXPECT_EQ(defaults.label.codeLength, 5);
    // valueLength follows codeLength: 5 code digits leave 5 for the value.
    EXPECT_EQ(defaults.label.valueLength(), 5);
    EXPECT_EQ(defaults.label.value, LabelValue::Weight);
    EXPECT_FALSE(defaults.askProductQuantity);

    ScanSettings changed;
    changed.label = format(LabelValue::Price, 6, QStringLiteral("21,22"), false);
    changed.askProductQuantity = true;
    // Every field differs from its default, so the round trip through the settings store shows
    // that each one is kept.
    WriteScanSettings(settings, changed);
    const ScanSettings read = ReadScanSettings(settings);
    EXPECT_FALSE(read.label.enabled);
    EXPECT_EQ(read.label.flags, "21,22");
    EXPECT_EQ(read.label.codeLength, 6);
    EXPECT_EQ(read.label.value, LabelValue::Price);
    EXPECT_TRUE(read.askProductQuantity);
}

} // namespace
