#pragma once

#include "history/HistoryBrowsing.h"
#include "history/PagedListing.h"
#include "storage/OrderStore.h"

#include <QObject>
#include <QStandardItemModel>
#include <QStringList>

class Connection;

// The state of the 历史订单 window without the window: the filter, the
// listed page of orders, the page labels, the browsing label and the three
// status panes. Every command goes through one page load.
class HistoryListing : public QObject, private PagedListing::Source {
    Q_OBJECT
public:
    enum Column { ColId, ColNumber, ColDate, ColTotal, ColCharged, ColTable, ColTelephone, ColName, ColAddress, ColumnCount };

    explicit HistoryListing(Connection& db, QObject* parent = nullptr);

    QStandardItemModel& rows() { return m_rows; }
    PagedListing& paging() { return m_paging; }
    const HistoryFilter& filter() const { return m_browsing.filter; }
    // 透明标签7: what is being browsed.
    QString browsingLabel() const { return m_browsing.label; }
    // The three panes of 状态条1: count, 合计 total, 实付 total.
    QStringList statusTexts() const { return m_status; }

    // Page load of the requested page (-1 for the last), which may change it.
    void Load(int& requested);
    void LoadPage(int page);
    // The page shown read again (another till changed orders), page 1 when
    // none was shown. A read that fails is logged, not told: the operator
    // asked for nothing, and the list keeps what it showed.
    void Reload();
    // Sets the filter, loads page 1 and then shows the filter's label.
    void ApplyFilter(const HistoryBrowsing& browsing);
    // The filter as the window opens or closes: nothing without loading.
    void ResetFilter() { m_browsing = HistoryBrowsing::All(); }

    // A listed row's cell; empty for a row that is not there.
    QString cell(int row, Column column) const;
    qint64 idAt(int row) const { return cell(row, ColId).toLongLong(); }

signals:
    // The list, the labels or the panes changed.
    void changed();
    // A read failed: what the operator is told, once per page load; the
    // list, the labels and the panes keep what they showed.
    void readFailed(const QString& message);

private:
    std::optional<int> CountRows() override;
    bool FetchPage(int upper, int take, int count) override;
    void ShowPage(int count) override;
    void ReportReadFailure();

    OrderStore m_store;
    PagedListing m_paging;
    HistoryBrowsing m_browsing = HistoryBrowsing::All();
    QStandardItemModel m_rows;
    QStringList m_status;
    QVector<OrderStore::HistoryRow> m_page; // fetched, not yet shown
    bool m_readFailed = false;              // during the current page load
    bool m_quiet = false;                   // a failed read is not told
    Connection& m_db;
};
