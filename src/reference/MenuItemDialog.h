#pragma once

#include <QDialog>
#include <functional>

class Connection;
class MenuItemsModel;
class QComboBox;
class QLineEdit;
class RefillingComboBox;
struct MenuItemInput;
struct MenuItemRow;

// The add and modify dialogs of 菜单设置 (same layout): name, letter code,
// numeric code, price, unit and barcode, and one button. The add dialog stays open
// for the next item; the modify dialog closes after a successful change.
class MenuItemDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    // `selectRow` selects and scrolls to a row of the owner's list; the unit
    // window opened by "…" is owned by `owner` (菜单设置).
    MenuItemDialog(Mode mode, MenuItemsModel& model, Connection& db, QWidget* owner,
                   std::function<void(int)> selectRow);
    // Modify: the boxes take the selected row's fields.
    void ShowRow(const MenuItemRow& row);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Add();
    void Modify();
    void OpenUnitWindow();
    void RefillUnits();
    MenuItemInput input() const;

    Mode m_mode;
    MenuItemsModel& m_model;
    Connection& m_db;
    QWidget* m_owner;
    std::function<void(int)> m_selectRow;
    QString m_rowUnit; // unit of the row being modified
    QLineEdit* m_name;
    QLineEdit* m_letters;
    QLineEdit* m_code;
    QLineEdit* m_price;
    RefillingComboBox* m_unit;
    QLineEdit* m_barcode;
};
