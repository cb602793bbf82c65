#pragma once

#include "storage/Connection.h"
#include "storage/OrderRecord.h"
#include "storage/HistoryFilter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>


// Reads and writes tables 存单 and 存单详单.
class OrderStore {
public:
    explicit OrderStore(Connection& db) : m_db(db) {}

    // Inserts the order, its lines and its customer together; the new ID, or
    // nothing (and nothing stored) when a statement failed. The number is
    // the one the database gives (Connection::takeOrderNumber): ReadOrder
    // tells it. An order whose settle key an earlier settle stored is not
    // stored again: that order's ID is the answer.
    std::optional<qint64> InsertOrder(const OrderRecord& order);
    // An invented order of the sample data: header and lines, inside the
    // caller's transaction, without its customer. Its new ID, or nothing
    // (and neither header nor lines stored).
    std::optional<qint64> InsertSampleOrder(const OrderRecord& order);
    // What became of a change to a stored order; Missing and Failed leave it as it was.
    enum class ChangeOutcome { Stored, Missing, Failed };
    // A reopened order changed: its lines replaced and its header rewritten,
    // the note excepted, all or nothing.
    ChangeOutcome ReplaceOrder(qint64 id, const OrderRecord& order);
    // An order settled but not yet reprinted was changed on the form: its
    // header (note included) and lines are rewritten, its 时间 and 编号 kept
    // and its customer not counted again, all or nothing.
    ChangeOutcome RewriteOrder(qint64 id, const OrderRecord& order);

    // A stored order: its fields as the program reads them, and its time.
    struct StoredOrder {
        OrderRecord order; // no lines
        QDateTime time;
    };
    std::optional<StoredOrder> ReadOrder(qint64 id);
    // The order's lines whose sale time falls on the given date text (2024年3月5日).
    QVector<OrderLine> ReadOrderLines(qint64 id, const QString& dateText);

    // The order stored by settling whose receipt has not been printed yet,
    // kept in the setting "待打印存单"; 0 when none.
    qint64 AwaitingReceipt();
    void ClearAwaitingReceipt();

    // The day's orders: from after the day's midnight up to and including the next.
    struct DayTotals {
        int highestNumber = 0; // 0 when the day has no order
        QString count;
        double income = 0;
    };
    DayTotals ReadDayTotals(const QDate& day);

    // The history list of the orders the filter selects.
    struct HistoryTotals {
        int count = 0;
        double paidSum = 0;  // sum of 实付
        double totalSum = 0; // sum of 合计
    };
    // Nothing when the count could not be read.
    std::optional<HistoryTotals> CountHistory(const HistoryFilter& filter);
    // One listed order: the date of its 时间, 合计 and 实付 as decimal text.
    struct HistoryRow {
        QString id;
        QString number;
        QDate date;
        QString total;
        QString charged;
        QString table;
        QString telephone;
        QString name;
        QString address;
    };
    // The `take` orders ending at row `upper` in ascending ID order of the
    // `count` the filter matches, newest first; nothing when they could not be read.
    std::optional<QVector<HistoryRow>> ReadHistoryPage(const HistoryFilter& filter, int upper, int take, int count);
    // Deletes the order with its lines, both or neither.
    bool DeleteOrder(qint64 id);
    // Every line of the filtered orders with its order's header, in the order
    // the database returns them. `row` reads the 21 export fields of the
    // current line as text, only those it needs. False when the query failed
    // or `row` returned false to stop.
    static constexpr int kExportColumns = 21;
    class ExportRow {
    public:
        explicit ExportRow(Connection& db) : m_db(db) {}
        QString field(int index) const;

    private:
        Connection& m_db;
    };
    bool ReadExportRows(const HistoryFilter& filter, const std::function<bool(const ExportRow&)>& row);

private:
    bool InsertHeader(const OrderRecord& order);
    bool InsertLines(qint64 id, const OrderRecord& order, const QString& time);
    bool MarkAwaitingReceipt(qint64 id);
    // Deletes the lines of stored order `id`, runs the header statement made
    // from its ID text and inserts the new lines, all in one transaction.
    ChangeOutcome ChangeOrder(qint64 id, const std::function<QString(const QString&)>& header,
                              bool linesKeepStoredTime, const OrderRecord& order);

    Connection& m_db;
    // The last orders counted, kept while the file is unchanged: their
    // totals, and their IDs, by which any page of them is read directly.
    struct CountedHistory {
        HistoryFilter filter;
        Connection::DataStamp stamp;
        HistoryTotals totals;
        IdList ids; // ascending
    };
    // The kept count of `filter` while the file is as `stamp` says, else null.
    const CountedHistory* currentCount(const HistoryFilter& filter, const Connection::DataStamp& stamp);
    std::optional<CountedHistory> m_counted;
};
