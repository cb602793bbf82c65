#pragma once

#include <QString>

class MenuItemsModel;
class MenuStore;

// The longest barcode of goods, a GTIN-14; 条码 holds no more.
constexpr int kBarcodeLength = 14;

// What the operator typed into an item dialog.
struct MenuItemInput {
    QString code;
    QString letters;
    QString name;
    QString price;
    QString unit;
    QString barcode = {}; // may be empty
};

enum class MenuItemOutcome {
    CodeEmpty,
    NameEmpty,
    PriceNotPositive,
    UnitEmpty,
    BarcodeNotDigits, // more than 14 characters, or not all digits
    CodeExists,  // `row` is the row holding the code
    NameExists,  // `row` is the row holding the name
    NameMissing, // modify: no row has the name
    BarcodeExists, // `row` is the other row holding the barcode
    Failed,      // the statement failed; the list is unchanged
    Done,        // `row` is the row added or changed
};

struct MenuItemResult {
    MenuItemOutcome outcome;
    int row = -1;
};

// The message the dialogs show for an outcome; `holder` names the item that
// already has the barcode.
QString MenuItemMessage(MenuItemOutcome outcome, bool modifying, const QString& holder = QString());

// Add: checks in order, then the insert; the new row is appended to the list.
MenuItemResult AddMenuItem(MenuItemsModel& model, MenuStore& store, const MenuItemInput& input);
// Modify: the first checks, then the update of the row with that name; its
// barcode may not be another row's.
MenuItemResult ModifyMenuItem(MenuItemsModel& model, MenuStore& store, const MenuItemInput& input);
// Delete of a listed row; returns false, leaving the list, when the delete
// statement fails. On success the row to select next is put in `nextRow`
// (-1 when the list is now empty).
bool DeleteMenuItemRow(MenuItemsModel& model, MenuStore& store, int row, int& nextRow);
