#pragma once

#include <QString>
#include <QVector>

class Connection;

// One row of 菜单.
struct MenuItem {
    QString name;     // 菜名
    double price = 0; // 价格, single precision
    QString code;     // 代码
    QString letters;  // 字母
    QString unit;     // 单位
    QString barcode = {}; // 条码: the maker's barcode, digits, or empty
};

// Reads and writes table 菜单.
class MenuStore {
public:
    explicit MenuStore(Connection& db) : m_db(db) {}

    // Every item in table order; empty when the query fails.
    QVector<MenuItem> LoadMenuItems();
    // The item windows' writes. The price is written as given, already rounded.
    bool InsertMenuItem(const MenuItem& item);
    // Changes code, letters, unit, price and barcode of the item with this name.
    bool UpdateMenuItem(const MenuItem& item);
    bool DeleteMenuItem(const QString& code, const QString& name);

private:
    Connection& m_db;
};
