/*
 * Tests QuantityDecimalsWindow, which edits the 小数位数 setting and the barcode scale settings that
 * ReadScanSettings reads back. open builds a fresh window from a given current value and shows it,
 * and stored reads the setting through SettingsStore. On confirm, the window stores the integer
 * value of the text and closes. It stays open with a message when the value is outside 0 to 3 or
 * the scale flags are invalid. chosenDecimals reports the value that was chosen.
 */
#include "reference/QuantityDecimalsWindow.h"
#include "scanning/ScanSettings.h"
#include "storage/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class QuantityDecimalsWindowTest : public ::testing::Test {
protected:
    void open(int current)
    {
        // Each call replaces the previous window, so every loop case starts from a new one.
        window = std::make_unique<QuantityDecimalsWindow>(current, data.db(), nullptr);
        edit = window->findChild<QLineEdit*>(QStringLiteral("小数位数_编辑框"));
        confirmButton = window->findChild<QPushButton*>(QStringLiteral("确认"));
        ASSERT_TRUE(edit && confirmButton);
        window->show();
    }
    QString stored() { return SettingsStore(data.db()).ReadSetting(QStringLiteral("小数位数")); }

    TestDataFolder data;
    ScriptedDialogs dialogs;
    std::unique_ptr<QuantityDecimalsWindow> window;
    QLineEdit* edit = nullptr;
    QPushButton* confirmButton = nullptr;
};

TEST_F(QuantityDecimalsWindowTest, OpensWithTheCurrentValueSelected)
{
    open(1);
    EXPECT_EQ(window->objectName(), QStringLiteral("设置"));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(window->focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1"));
}

TEST_F(QuantityDecimalsWindowTest, ConfirmStoresTheIntegerValueAndCloses)
{
    const struct {
        QString text;
        int decimals;
    } cases[] = {{"2", 2}, {"2.9", 2}, {"abc", 0}, {"3", 3}, {"0", 0}};
    for (const auto& c : cases) {
        open(1);
        edit->setText(c.text);
        confirmButton->click();
        EXPECT_EQ(stored(), QString::number(c.decimals)) << c.text.toStdString();
        EXPECT_EQ(window->chosenDecimals(), c.decimals) << c.text.toStdString();
        EXPECT_FALSE(window->isVisible()) << c.text.toStdString();
    }
    // Values in range close the window without any message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(QuantityDecimalsWindowTest, OutOfRangeKeepsTheWindowOpen)
{
    const QString before = stored();
    for (const QString& text : {QStringLiteral("4"), QStringLiteral("-1")}) {
        open(1);
        edit->setText(text);
        // Focus is moved to the button and the selection cleared first, so the test sees the
        // refusal return focus to the edit and reselect its text.
        confirmButton->setFocus();
        edit->deselect();
        dialogs.clear();
        confirmButton->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数值超出设定，请将小数位数控制在数值 0-3 的范围内。"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), text);
        // No value counts as chosen after a refusal.
        EXPECT_FALSE(window->chosenDecimals());
        EXPECT_EQ(stored(), before);
    }
}

// The defaults are: scale labels enabled, flags 20-29, a code length of 5 and the value read as a
// weight. The flags are checked before anything is stored, and a refusal moves focus to the flags
// box. The flags are stored trimmed, and value index 1 is stored as LabelValue::Price.
TEST_F(QuantityDecimalsWindowTest, ScanSettingsShowTheCommonScaleAndAreStored)
{
    open(1);
    auto* labels = window->findChild<QCheckBox*>(QStringLiteral("条码秤_选择框"));
    auto* flags = window->findChild<QLineEdit*>(QStringLiteral("条码秤标识_编辑框"));
    auto* codeLength = window->findChild<QComboBox*>(QStringLiteral("条码秤代码位数_组合框"));
    auto* value = window->findChild<QComboBox*>(QStringLiteral("条码秤数值_组合框"));
    auto* ask = window->findChild<QCheckBox*>(QStringLiteral("条码询问数量_选择框"));
    ASSERT_TRUE(labels && flags && codeLength && value && ask);
    EXPECT_TRUE(labels->isChecked());
    EXPECT_EQ(flags->text(), QStringLiteral("20-29"));
    EXPECT_EQ(codeLength->currentText(), QStringLiteral("5"));
    EXPECT_EQ(value->currentText(), QStringLiteral("重量（克）"));
    EXPECT_FALSE(ask->isChecked());

    // Flags outside 20 to 29 are refused before anything is stored.
    edit->setText(QStringLiteral("2"));
    flags->setText(QStringLiteral("19-21"));
    confirmButton->click();
    EXPECT_EQ(dialogs.messages(), QStringList({QStringLiteral("条码秤标识位应为20到29之间的两位数，如 20-29 或 21,22。")}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), flags);
    // The decimals stay 1 even though the edit held 2, because nothing was stored.
    EXPECT_EQ(stored(), QStringLiteral("1"));

    labels->setChecked(false);
    flags->setText(QStringLiteral(" 21,22 "));
    codeLength->setCurrentText(QStringLiteral("6"));
    value->setCurrentIndex(1);
    ask->setChecked(true);
    confirmButton->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(), QStringLiteral("2"));
    const ScanSettings scan = ReadScanSettings(SettingsStore(data.db()));
    EXPECT_FALSE(scan.label.enabled);
    EXPECT_EQ(scan.label.flags, QStringLiteral("21,22"));
    EXPECT_EQ(scan.label.codeLength, 6);
    EXPECT_EQ(scan.label.value, LabelValue::Price);
    EXPECT_TRUE(scan.askProductQuantity);

    // A new window reads the stored scale value and shows it as 金额（分）.
    open(2); // shows what is stored
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("条码秤数值_组合框"))->currentText(),
              QStringLiteral("金额（分）"));
}

} // namespace
