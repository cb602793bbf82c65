#pragma once

#include <QString>

class MenuItemsModel;
class MenuStore;

// What the operator typed into an item dialog.
struct MenuItemInput {
    QString code;
    QString letters;
    QString name;
    QString price;
    QString unit;
};

enum class MenuItemOutcome {
    CodeEmpty,
    NameEmpty,
    PriceNotPositive,
    UnitEmpty,
    CodeExists,  // `row` is the row holding the code
    NameExists,  // `row` is the row holding the name
    NameMissing, // modify: no row has the name
    Failed,      // the statement failed; the list is unchanged
    Done,        // `row` is the row added or changed
};

struct MenuItemResult {
    MenuItemOutcome outcome;
    int row = -1;
};

// The message the dialogs show for an outcome.
QString MenuItemMessage(MenuItemOutcome outcome, bool modifying);

// Add: checks in order, then the insert; the new row is appended to the list.
MenuItemResult AddMenuItem(MenuItemsModel& model, MenuStore& store, const MenuItemInput& input);
// Modify: the first four checks, then the update of the row with that name.
MenuItemResult ModifyMenuItem(MenuItemsModel& model, MenuStore& store, const MenuItemInput& input);
// Delete of a listed row; returns false, leaving the list, when the delete
// statement fails. On success the row to select next is put in `nextRow`
// (-1 when the list is now empty).
bool DeleteMenuItemRow(MenuItemsModel& model, MenuStore& store, int row, int& nextRow);
