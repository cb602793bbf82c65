#pragma once

#include "storage/CustomerStore.h"

#include <QAbstractTableModel>
#include <QVector>

// The current page of 客户设置's list: ID (hidden), 电话, 姓名, 地址, in
// ascending ID order.
class CustomersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Id, Telephone, Name, Address, ColumnCount };
    using Row = CustomerStore::Row;

    explicit CustomersModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Row& row(int index) const { return m_rows[index]; }
    // Replaces the page; `newestFirst` as the page query returns it.
    void ShowPage(const QVector<Row>& newestFirst);
    void Clear();
    // The first row whose telephone equals the text exactly; -1 when none.
    int FindTelephone(const QString& telephone) const;
    void SetNameAndAddress(int index, const QString& name, const QString& address);

private:
    QVector<Row> m_rows;
};
