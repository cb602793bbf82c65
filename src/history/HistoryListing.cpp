/*
 * Holds the history state and acts as the PagedListing source. PagedListing::Load calls CountRows,
 * then FetchPage, then ShowPage, and these fill the status texts, the fetched page and then the
 * model rows. m_readFailed records a failure within one load, so ApplyFilter can restore the
 * filter that was shown. m_quiet lets Reload fail without emitting readFailed.
 */
#include "history/HistoryListing.h"

#include "common/DateText.h"
#include "common/LogCategories.h"
#include "common/Numbers.h"
#include "storage/Connection.h"

#include <algorithm>

HistoryListing::HistoryListing(Connection& db, QObject* parent)
    : QObject(parent), m_store(db), m_paging(*this), m_rows(0, ColumnCount), m_db(db)
{
    m_rows.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("编号"), QStringLiteral("时间"),
                                      QStringLiteral("合计"), QStringLiteral("实付"), QStringLiteral("桌号"),
                                      QStringLiteral("电话"), QStringLiteral("姓名"), QStringLiteral("地址")});
    // Three empty entries, so CountRows and ShowPage can assign by index before the first load.
    m_status = {QString(), QString(), QString()};
}

void HistoryListing::Load(int& requested)
{
    m_readFailed = false;
    m_paging.Load(requested);
    // Emitted even after a failed read; the labels and panes then still hold what they showed.
    emit changed();
}

void HistoryListing::LoadPage(int page) { Load(page); }

void HistoryListing::Reload()
{
    // Before any load the current page is 0, so page 1 is read.
    int page = std::max(1, m_paging.currentPage());
    m_quiet = true;
    Load(page);
    m_quiet = false;
}

void HistoryListing::ApplyFilter(const HistoryBrowsing& browsing)
{
    // A filter whose orders cannot be read is not the one the list shows.
    const HistoryBrowsing shown = m_browsing;
    // Set before loading because CountRows and FetchPage read m_browsing.filter.
    m_browsing = browsing;
    m_readFailed = false;
    int page = 1;
    m_paging.Load(page);
    if (m_readFailed)
        m_browsing = shown;
    emit changed();
}

QString HistoryListing::cell(int row, Column column) const
{
    const QStandardItem* item = m_rows.item(row, column);
    return item ? item->text() : QString();
}

void HistoryListing::ReportReadFailure()
{
    m_readFailed = true;
    qCWarning(lcHistory) << "orders not read:" << m_db.lastError();
    if (m_quiet)
        return;
    const QString text = StorageFailureText(m_db.lastFailure(), m_db.location());
    emit readFailed(text.isEmpty() ? QStringLiteral("历史订单读取失败。") : text);
}

std::optional<int> HistoryListing::CountRows()
{
    // Any filter selecting all orders shows the fixed all-orders label, whatever label it came
    // with.
    if (m_browsing.filter.isAll())
        m_browsing.label = kBrowsingAll;
    const std::optional<OrderStore::HistoryTotals> totals = m_store.CountHistory(m_browsing.filter);
    if (!totals) {
        ReportReadFailure();
        return std::nullopt;
    }
    m_status[1] = QStringLiteral("合计总额:") + truncatedText(totals->totalSum);
    m_status[2] = QStringLiteral("实付总额:") + truncatedText(totals->paidSum);
    return totals->count;
}

bool HistoryListing::FetchPage(int upper, int take, int count)
{
    std::optional<QVector<OrderStore::HistoryRow>> page =
        m_store.ReadHistoryPage(m_browsing.filter, upper, take, count);
    if (!page) {
        ReportReadFailure();
        return false;
    }
    m_page = std::move(*page);
    return true;
}

void HistoryListing::ShowPage(int count)
{
    m_status[0] = QStringLiteral("共有数据:") + QString::number(count) + QStringLiteral("条");
    m_rows.removeRows(0, m_rows.rowCount());
    // Rows come newest first; each goes to the top, so the page reads oldest first.
    for (const OrderStore::HistoryRow& r : std::exchange(m_page, {})) {
        QList<QStandardItem*> items;
        for (const QString& text : {r.id, r.number, dateText(r.date), r.total, r.charged, r.table, r.telephone,
                                    r.name, r.address}) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            items.append(item);
        }
        // Each row goes in at the top, so the newest-first rows end up oldest first.
        m_rows.insertRow(0, items);
    }
}
