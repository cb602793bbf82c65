/*
 * Checks and applies what an item dialog submits. checkInput trims the texts, rounds the price and
 * refuses empty or malformed fields; AddMenuItem and ModifyMenuItem then look for clashes among
 * the model's rows before they call the store. The model changes only after the store call
 * succeeds, so a failed statement leaves the list as it was. MenuItemMessage turns each outcome
 * into the text the dialogs show.
 */
#include "reference/MenuItemEditing.h"

#include "common/Numbers.h"
#include "reference/MenuItemsModel.h"
#include "storage/MenuStore.h"

#include <optional>

namespace {

// The item as it will be stored; priceText is the text of the rounded price, so the list row shows
// the same value as the table.
struct CheckedItem {
    MenuItem item;
    QString priceText;
};

// Empty text passes because the loop has nothing to reject, so an item may have no barcode; text
// longer than kBarcodeLength, or with any character outside ASCII 0 to 9, fails.
bool isBarcodeText(const QString& text)
{
    if (text.size() > kBarcodeLength)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Checks 1 to 4 and the barcode's form, shared by both dialogs: the texts
// trimmed, the price rounded to one decimal.
std::optional<MenuItemOutcome> checkInput(const MenuItemInput& input, CheckedItem& checked)
{
    checked.item.code = input.code.trimmed();
    checked.item.letters = input.letters.trimmed();
    checked.item.name = input.name.trimmed();
    checked.item.unit = input.unit.trimmed();
    checked.item.barcode = input.barcode.trimmed();
    // Rounded before the check below, so 0.04 becomes 0.0 and is refused as not positive.
    checked.item.price = roundHalfAway(textToNumber(input.price.trimmed()), 1);
    checked.priceText = numberToText(checked.item.price);
    // The checks run in this fixed order, and only the first field that fails is reported.
    if (checked.item.code.isEmpty())
        return MenuItemOutcome::CodeEmpty;
    if (checked.item.name.isEmpty())
        return MenuItemOutcome::NameEmpty;
    if (checked.item.price <= 1e-7)
        return MenuItemOutcome::PriceNotPositive;
    if (checked.item.unit.isEmpty())
        return MenuItemOutcome::UnitEmpty;
    if (!isBarcodeText(checked.item.barcode))
        return MenuItemOutcome::BarcodeNotDigits;
    return std::nullopt;
}

MenuItemRow rowOf(const CheckedItem& checked)
{
    const MenuItem& i = checked.item;
    return {i.code, i.letters, i.name, checked.priceText, i.unit, i.barcode};
}

} // namespace

QString MenuItemMessage(MenuItemOutcome outcome, bool modifying, const QString& holder)
{
    switch (outcome) {
    case MenuItemOutcome::CodeEmpty: return QStringLiteral("数字代号不能为空，请输入代号后重试。");
    case MenuItemOutcome::NameEmpty: return QStringLiteral("名称不能为空，请输入名称后重试。");
    case MenuItemOutcome::PriceNotPositive: return QStringLiteral("价格不能小于或者等于0，请输入价格后重试。");
    case MenuItemOutcome::UnitEmpty: return QStringLiteral("没有选择项目的计量单位，请选择后重试。");
    case MenuItemOutcome::BarcodeNotDigits: return QStringLiteral("条码只能是不超过14位的数字，请检查后重试。");
    case MenuItemOutcome::CodeExists: return QStringLiteral("代号已经存在，不能重复添加。");
    case MenuItemOutcome::NameExists: return QStringLiteral("名称已经存在，不能重复添加。");
    case MenuItemOutcome::NameMissing: return QStringLiteral("名称不存在，无法完成修改。");
    case MenuItemOutcome::BarcodeExists:
        return QStringLiteral("条码已经用于“") + holder + QStringLiteral("”，不能重复使用。");
    case MenuItemOutcome::Failed: return QStringLiteral("保存失败。");
    case MenuItemOutcome::Done: return modifying ? QStringLiteral("修改完成。") : QStringLiteral("保存完成。");
    }
    // Reached only for a value that is none of the enumerators.
    return {};
}

MenuItemResult AddMenuItem(MenuItemsModel& model, MenuStore& store, const MenuItemInput& input)
{
    CheckedItem checked;
    if (const auto refused = checkInput(input, checked))
        return {*refused};
    // Clashes are looked up in the list, not the table, in the order code, name, barcode; an empty
    // barcode never clashes.
    if (const int row = model.FindCode(checked.item.code); row >= 0)
        return {MenuItemOutcome::CodeExists, row};
    if (const int row = model.FindName(checked.item.name); row >= 0)
        return {MenuItemOutcome::NameExists, row};
    if (const int row = model.FindBarcode(checked.item.barcode); row >= 0)
        return {MenuItemOutcome::BarcodeExists, row};
    if (!store.InsertMenuItem(checked.item))
        return {MenuItemOutcome::Failed};
    return {MenuItemOutcome::Done, model.AppendRow(rowOf(checked))};
}

MenuItemResult ModifyMenuItem(MenuItemsModel& model, MenuStore& store, const MenuItemInput& input)
{
    CheckedItem checked;
    if (const auto refused = checkInput(input, checked))
        return {*refused};
    // The row to change is found by its trimmed name, so the name cannot be changed here: a new
    // name gives NameMissing.
    const int row = model.FindName(checked.item.name);
    if (row < 0)
        return {MenuItemOutcome::NameMissing};
    // The row's own barcode is left out of the search, so keeping the same barcode is not a clash.
    if (const int other = model.FindBarcode(checked.item.barcode, row); other >= 0)
        return {MenuItemOutcome::BarcodeExists, other};
    if (!store.UpdateMenuItem(checked.item))
        return {MenuItemOutcome::Failed};
    model.SetRow(row, rowOf(checked));
    return {MenuItemOutcome::Done, row};
}

bool DeleteMenuItemRow(MenuItemsModel& model, MenuStore& store, int row, int& nextRow)
{
    // Read before RemoveRow, which makes this reference invalid.
    const MenuItemRow& listed = model.row(row);
    if (!store.DeleteMenuItem(listed.code, listed.name))
        return false;
    model.RemoveRow(row);
    // The next row moves up into the deleted index; if the last row was deleted, the row before it
    // is chosen. For example, deleting row 2 of 3 gives 1, and deleting the only row gives -1.
    nextRow = row < model.rowCount() ? row : model.rowCount() - 1;
    return true;
}
