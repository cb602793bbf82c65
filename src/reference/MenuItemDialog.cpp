/*
 * Builds one form for both adding and modifying an item: the button runs Add or Modify, which read
 * the boxes through input(), pass them with a MenuStore on the shared connection to AddMenuItem or
 * ModifyMenuItem, and report the outcome through MenuItemMessage. The selectRow callback lets the
 * owner's list show the row concerned. The unit box is refilled from the database when it drops
 * down and after the unit window, and the operator's text is kept.
 */
#include "reference/MenuItemDialog.h"

#include "common/Dialogs.h"
#include "widgets/LengthLimit.h"
#include "widgets/RefillingComboBox.h"
#include "reference/LetterCode.h"
#include "reference/MenuItemEditing.h"
#include "reference/MenuItemsModel.h"
#include "reference/NameListWindow.h"
#include "reference/UnitList.h"
#include "storage/MenuStore.h"
#include "storage/Connection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The lengths of 代码, 字母, 菜名 and 单位 in table 菜单 (条码's is
// kBarcodeLength): a longer text could not be stored.
constexpr int kCodeLength = 8;
constexpr int kLettersLength = 16;
constexpr int kNameLength = 32;
constexpr int kUnitLength = 8;

QLineEdit* addEdit(QWidget* parent, const char16_t* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf16(objectName));
    return edit;
}

// The item that already has the barcode, for the message.
QString holderOf(const MenuItemsModel& model, const MenuItemResult& result)
{
    // Only a BarcodeExists result names another item; its row is the item that holds the barcode,
    // read from the model for the message.
    return result.outcome == MenuItemOutcome::BarcodeExists ? model.row(result.row).name : QString();
}

} // namespace

MenuItemDialog::MenuItemDialog(Mode mode, MenuItemsModel& model, Connection& db, QWidget* owner,
                               std::function<void(int)> selectRow)
    : QDialog(owner), m_mode(mode), m_model(model), m_db(db), m_owner(owner),
      m_selectRow(std::move(selectRow))
{
    const bool adding = mode == Mode::Add;
    setObjectName(adding ? QStringLiteral("项目或菜品添加") : QStringLiteral("项目或菜品修改"));
    setWindowTitle(adding ? QStringLiteral("项目添加") : QStringLiteral("项目修改"));
    setModal(true);

    m_name = addEdit(this, u"编辑框3");
    LimitLength(m_name, kNameLength);
    m_letters = addEdit(this, u"编辑框2");
    LimitLength(m_letters, kLettersLength);
    m_code = addEdit(this, u"编辑框1");
    LimitLength(m_code, kCodeLength);
    m_price = addEdit(this, u"编辑框4");
    m_unit = new RefillingComboBox(this);
    m_unit->setObjectName(QStringLiteral("组合框1"));
    // Editable so a unit can be typed as well as chosen; NoInsert stops Enter from adding the
    // typed text to the box's entries.
    m_unit->setEditable(true);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    LimitLength(m_unit->lineEdit(), kUnitLength);
    auto* unitButton = new QPushButton(QStringLiteral("…"), this);
    unitButton->setObjectName(QStringLiteral("按钮8"));
    // With autoDefault off this button never becomes the default one that Enter presses.
    unitButton->setAutoDefault(false);
    unitButton->setMaximumWidth(40);
    m_barcode = addEdit(this, u"编辑框_条码");
    LimitLength(m_barcode, kBarcodeLength);
    // A scanner ends the barcode with Enter, which must not press the button
    // before the rest is filled in.
    m_barcode->installEventFilter(this);
    auto* button = new QPushButton(adding ? QStringLiteral("添加") : QStringLiteral("修改"), this);
    button->setObjectName(QStringLiteral("按钮1"));

    auto* nameLabel = new QLabel(QStringLiteral("商品名称"), this);
    nameLabel->setObjectName(QStringLiteral("透明标签3"));
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(m_unit, 1);
    unitRow->addWidget(unitButton);
    auto* form = new QFormLayout(this);
    form->addRow(nameLabel, m_name);
    form->addRow(QStringLiteral("字母代号："), m_letters);
    form->addRow(QStringLiteral("数字代号："), m_code);
    form->addRow(QStringLiteral("价      格："), m_price);
    form->addRow(QStringLiteral("单      位："), unitRow);
    form->addRow(QStringLiteral("条      码："), m_barcode);
    form->addRow(button);

    // Only the add dialog derives the letter code while the name is typed; in the modify dialog
    // the letters change only when the operator edits them.
    if (adding) {
        // A name longer than 16 Chinese characters keeps the letters that
        // fit, so the item can still be stored.
        connect(m_name, &QLineEdit::textChanged, this,
                [this](const QString& name) { m_letters->setText(LetterCode(name).left(kLettersLength)); });
        connect(button, &QPushButton::clicked, this, &MenuItemDialog::Add);
    } else {
        // The modify dialog fills the unit list now, because ShowRow looks up the row's unit in
        // it; the add dialog's list is filled when it first drops down.
        FillUnitList(m_unit, m_db);
        connect(button, &QPushButton::clicked, this, &MenuItemDialog::Modify);
    }
    connect(m_unit, &RefillingComboBox::aboutToShowPopup, this, [this] {
        // Refilled from the table each time it drops down; what the operator
        // typed or chose stays in the box.
        const QString text = m_unit->currentText();
        FillUnitList(m_unit, m_db);
        // findText gives -1 for a typed unit not in the list, which clears the selection;
        // setEditText then puts the typed text back.
        m_unit->setCurrentIndex(m_unit->findText(text, Qt::MatchExactly));
        m_unit->setEditText(text);
    });
    connect(unitButton, &QPushButton::clicked, this, &MenuItemDialog::OpenUnitWindow);
}

void MenuItemDialog::ShowRow(const MenuItemRow& row)
{
    m_code->setText(row.code);
    m_letters->setText(row.letters);
    m_name->setText(row.name);
    m_price->setText(row.price);
    // Kept so RefillUnits can select this unit again after the unit window has changed the list.
    m_rowUnit = row.unit;
    m_unit->setCurrentIndex(m_unit->findText(row.unit, Qt::MatchExactly));
    m_barcode->setText(row.barcode);
    m_code->setCursorPosition(int(m_code->text().size()));
}

bool MenuItemDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_barcode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the barcode box only moves focus on; returning true swallows the key, so
            // the dialog never acts on it.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

MenuItemInput MenuItemDialog::input() const
{
    // The unit is the box's current text, so a typed unit counts as well as a chosen one; trimming
    // and checks come later, in checkInput.
    return {m_code->text(), m_letters->text(), m_name->text(), m_price->text(), m_unit->currentText(),
            m_barcode->text()};
}

void MenuItemDialog::Add()
{
    MenuStore store(m_db);
    const MenuItemResult result = AddMenuItem(m_model, store, input());
    const QString message = MenuItemMessage(result.outcome, false, holderOf(m_model, result));
    switch (result.outcome) {
    // After a successful add the new row is selected and every box except the unit is cleared, so
    // the next item can be entered with the same unit.
    case MenuItemOutcome::Done:
        m_selectRow(result.row);
        showMessage(this, message, DialogIcon::None);
        m_code->clear();
        m_letters->clear();
        m_name->clear();
        m_price->clear();
        m_barcode->clear();
        break;
    // A duplicate selects the row that already holds the code, name or barcode, so the operator
    // can see it in the list.
    case MenuItemOutcome::CodeExists:
    case MenuItemOutcome::NameExists:
    case MenuItemOutcome::BarcodeExists:
        m_selectRow(result.row);
        showMessage(this, message, DialogIcon::Information);
        break;
    // Empty fields, a bad price or barcode and a failed insert only report; the boxes keep what
    // was typed.
    default:
        showMessage(this, message, DialogIcon::Information);
        break;
    }
}

void MenuItemDialog::Modify()
{
    MenuStore store(m_db);
    const MenuItemResult result = ModifyMenuItem(m_model, store, input());
    const QString message = MenuItemMessage(result.outcome, true, holderOf(m_model, result));
    // Any refusal leaves the dialog open with the typed values, ready for correction.
    if (result.outcome != MenuItemOutcome::Done) {
        showMessage(this, message, DialogIcon::Information);
        return;
    }
    m_selectRow(result.row);
    // The message goes to the owner because this dialog is closing after accept().
    accept();
    showMessage(m_owner, message, DialogIcon::None);
}

void MenuItemDialog::OpenUnitWindow()
{
    // The unit window may change the units, so the box is refilled once OpenNameListWindow
    // returns.
    OpenNameListWindow(NameListKind::Units, m_db, m_owner);
    RefillUnits();
}

void MenuItemDialog::RefillUnits()
{
    FillUnitList(m_unit, m_db);
    // The add dialog starts over with no unit; the modify dialog shows the
    // unit of its row again.
    m_unit->setCurrentIndex(m_mode == Mode::Add ? -1 : m_unit->findText(m_rowUnit, Qt::MatchExactly));
}
