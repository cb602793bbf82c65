/*
 * Edits the quantity decimals together with the barcode scan settings in one modal window. The
 * constructor fills the widgets from the decimals the caller passes and from ReadScanSettings.
 * confirm checks the decimals and the scale-label flags, writes both through one SettingsStore,
 * records the decimals and accepts. AskQuantityDecimals runs the window and returns that recorded
 * value, which stays empty when the window is closed any other way.
 */
#include "reference/QuantityDecimalsWindow.h"

#include "common/Dialogs.h"
#include "reference/QuantityDecimals.h"
#include "scanning/ScanSettings.h"
#include "storage/SettingsStore.h"
#include "storage/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QuantityDecimalsWindow::QuantityDecimalsWindow(int current, Connection& db, QWidget* parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("设置"));
    setWindowTitle(QStringLiteral("设置"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("数量小数位数（0-3）："), this);
    m_edit = new QLineEdit(QString::number(current), this);
    m_edit->setObjectName(QStringLiteral("小数位数_编辑框"));
    label->setBuddy(m_edit);
    auto* confirmButton = new QPushButton(QStringLiteral("确认"), this);
    confirmButton->setObjectName(QStringLiteral("确认"));
    connect(confirmButton, &QPushButton::clicked, this, &QuantityDecimalsWindow::confirm);

    // The scan settings come from the store now, while the decimals come from the caller.
    const ScanSettings scan = ReadScanSettings(SettingsStore(m_db));
    auto* scale = new QGroupBox(QStringLiteral("条码秤标签"), this);
    m_labels = new QCheckBox(QStringLiteral("识别条码秤标签"), scale);
    m_labels->setObjectName(QStringLiteral("条码秤_选择框"));
    m_labels->setChecked(scan.label.enabled);
    m_flags = new QLineEdit(scan.label.flags, scale);
    m_flags->setObjectName(QStringLiteral("条码秤标识_编辑框"));
    m_codeLength = new QComboBox(scale);
    m_codeLength->setObjectName(QStringLiteral("条码秤代码位数_组合框"));
    m_codeLength->addItems({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    // Adding the first item already selected "4", so a stored length that matches none of the
    // three items leaves "4" shown, and confirming then writes 4.
    m_codeLength->setCurrentText(QString::number(scan.label.codeLength));
    m_value = new QComboBox(scale);
    m_value->setObjectName(QStringLiteral("条码秤数值_组合框"));
    m_value->addItems({QStringLiteral("重量（克）"), QStringLiteral("金额（分）")});
    // Index 1 is 金额（分） and stands for LabelValue::Price; every other stored value shows as weight.
    // confirm maps the index back the same way.
    m_value->setCurrentIndex(scan.label.value == LabelValue::Price ? 1 : 0);
    auto* scaleForm = new QFormLayout(scale);
    scaleForm->addRow(m_labels);
    scaleForm->addRow(QStringLiteral("标识位（20-29）："), m_flags);
    scaleForm->addRow(QStringLiteral("商品代码位数："), m_codeLength);
    scaleForm->addRow(QStringLiteral("条码数值："), m_value);
    m_askQuantity = new QCheckBox(QStringLiteral("扫描商品条码时询问数量"), this);
    m_askQuantity->setObjectName(QStringLiteral("条码询问数量_选择框"));
    m_askQuantity->setChecked(scan.askProductQuantity);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(scale);
    layout->addWidget(m_askQuantity);
    layout->addWidget(confirmButton, 0, Qt::AlignRight);

    // With the number selected, typing replaces it rather than adding to it.
    m_edit->setFocus();
    m_edit->selectAll();
}

void QuantityDecimalsWindow::confirm()
{
    // nullopt means the text was not accepted; focus then returns to the field and nothing is
    // written.
    const std::optional<int> decimals = QuantityDecimalsFromText(m_edit->text());
    if (!decimals) {
        m_edit->setFocus();
        m_edit->selectAll();
        showMessage(this, QStringLiteral("数值超出设定，请将小数位数控制在数值 0-3 的范围内。"),
                    DialogIcon::Information, QStringLiteral("提示"));
        return;
    }
    // The trimmed text is both what is checked and what is stored.
    const QString flags = m_flags->text().trimmed();
    // Only the check is used; the parsed flags are dropped and the text itself is saved. The flags
    // are checked even when label recognition is unticked.
    if (!LabelFlagsFromText(flags)) {
        m_flags->setFocus();
        m_flags->selectAll();
        showMessage(this, QStringLiteral("条码秤标识位应为20到29之间的两位数，如 20-29 或 21,22。"),
                    DialogIcon::Information, QStringLiteral("提示"));
        return;
    }
    // Both checks have passed before the first write, so a refused field leaves every stored
    // setting unchanged.
    SettingsStore settings(m_db);
    settings.WriteSetting(QStringLiteral("小数位数"), QString::number(*decimals));
    // A fresh ScanSettings filled from the widgets, so any of its fields this window does not show
    // take their default value here instead of the stored one.
    ScanSettings scan;
    scan.label.enabled = m_labels->isChecked();
    scan.label.flags = flags;
    // The item texts are the digits themselves, so "5" gives 5.
    scan.label.codeLength = m_codeLength->currentText().toInt();
    scan.label.value = m_value->currentIndex() == 1 ? LabelValue::Price : LabelValue::Weight;
    scan.askProductQuantity = m_askQuantity->isChecked();
    WriteScanSettings(settings, scan);
    // Set only after both writes, so chosenDecimals reports a value only when it was stored.
    m_chosen = decimals;
    accept();
}

std::optional<int> AskQuantityDecimals(int current, Connection& db, QWidget* parent)
{
    QuantityDecimalsWindow window(current, db, parent);
    // The result of exec is not used; whether confirm ran is told by chosenDecimals alone.
    window.exec();
    return window.chosenDecimals();
}
