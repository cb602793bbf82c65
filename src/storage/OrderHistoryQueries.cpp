// OrderStore: the statements of the history window and its CSV export.
#include "common/Numbers.h"
#include "storage/Connection.h"
#include "storage/FilterConditions.h"
#include "storage/OrderStore.h"
#include "storage/PageQuery.h"

#include <algorithm>

const OrderStore::CountedHistory* OrderStore::currentCount(const HistoryFilter& filter,
                                                          const Connection::DataStamp& stamp)
{
    if (m_counted && m_counted->filter == filter && m_counted->stamp == stamp)
        return &*m_counted;
    return nullptr;
}

std::optional<OrderStore::HistoryTotals> OrderStore::CountHistory(const HistoryFilter& filter)
{
    // Paging through a million orders counts them once, not on every page.
    const Connection::DataStamp stamp = m_db.dataStamp();
    if (const CountedHistory* counted = currentCount(filter, stamp))
        return counted->totals;
    // count(*), sum(实付) and sum(合计), with the IDs for the pages; the
    // indexes the count walks hold the ID as round(ID).
    const bool read =
        m_db.openQuery(QStringLiteral("select id_tally(round(ID),实付,合计) from 存单")
                                    + whereFromFilter(historyCondition(filter)));
    m_db.closeQuery();
    IdTally tally = m_db.takeIdTally(); // taken also after a failure, which may leave part of one
    if (!read)
        return std::nullopt;
    HistoryTotals totals;
    totals.count = static_cast<int>(tally.ids.size());
    totals.paidSum = tally.firstSum;
    totals.totalSum = tally.secondSum;
    m_counted = CountedHistory{filter, stamp, totals, std::move(tally.ids)};
    return totals;
}

std::optional<QVector<OrderStore::HistoryRow>> OrderStore::ReadHistoryPage(const HistoryFilter& filter, int upper,
                                                                          int take, int count)
{
    QVector<HistoryRow> rows;
    const auto [first, last] = pageRanks(upper, take, count);
    if (first > last)
        return rows;
    PageStatement page;
    const CountedHistory* counted = currentCount(filter, m_db.dataStamp());
    if (counted && counted->totals.count == count) {
        // The orders counted just now, by their IDs: no walk past the rows
        // before the page, which is what makes a middle page slow.
        QStringList ids;
        for (int rank = first; rank <= last; ++rank)
            ids << QString::number(counted->ids[rank - 1]);
        page.jet = QStringLiteral("select * from 存单 where ID in (") + ids.join(u',')
            + QStringLiteral(") order by [id] desc");
    } else {
        page = pageQuery(QStringLiteral("存单"), historyCondition(filter), upper, take, count);
    }
    if (!m_db.openQuery(page.jet))
        return std::nullopt;
    for (; !m_db.atEnd(); m_db.moveNext()) {
        HistoryRow row;
        row.id = m_db.text(QStringLiteral("ID"));
        row.number = m_db.text(QStringLiteral("编号"));
        row.date = m_db.dateTime(QStringLiteral("时间")).date();
        row.total = singleAmountText(m_db.single(QStringLiteral("合计")));
        row.charged = numberToText(m_db.number(QStringLiteral("实付")));
        row.table = m_db.text(QStringLiteral("桌号"));
        row.telephone = m_db.text(QStringLiteral("电话"));
        row.name = m_db.text(QStringLiteral("姓名"));
        row.address = m_db.text(QStringLiteral("地址"));
        rows.push_back(row);
    }
    m_db.closeQuery();
    if (!page.newestFirst)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

bool OrderStore::DeleteOrder(qint64 id)
{
    const QString idText = QString::number(id);
    // Both or neither: a header never stays behind without its lines.
    Transaction transaction(m_db);
    return transaction.isActive()
        && m_db.execute(QStringLiteral("Delete * from 存单详单 where 存单ID=") + idText)
        && m_db.execute(QStringLiteral("Delete * from 存单 where ID=") + idText) && transaction.commit();
}

QString OrderStore::ExportRow::field(int index) const { return m_db.text(index); }

bool OrderStore::ReadExportRows(const HistoryFilter& filter, const std::function<bool(const ExportRow&)>& row)
{
    if (!m_db.openQuery(QStringLiteral("Select 存单.ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,"
                                       "支付方式,已付,实付,桌号,电话,姓名,地址,备注,菜名,数量,单位,小计 "
                                       "from 存单,存单详单 where 存单详单.存单ID = 存单.ID")
                        + historyCondition(filter)))
        return false;
    const ExportRow current(m_db);
    bool complete = true;
    for (; !m_db.atEnd(); m_db.moveNext()) {
        if (!row(current)) {
            complete = false;
            break;
        }
    }
    m_db.closeQuery();
    return complete;
}
