// The commands of the 历史订单 window that change or read more than the list:
// filters with their dialogs, delete, reopen and export.
#include "history/CsvExport.h"
#include "history/HistoryFilterDialogs.h"
#include "history/HistoryWindow.h"

#include "common/Dialogs.h"
#include "session/OrderDraft.h"
#include "session/OrderSession.h"
#include "common/LogCategories.h"
#include "order/OrderForm.h"
#include "storage/OrderStore.h"
#include "storage/Connection.h"

#include <QAction>
#include <QFileInfo>
#include <QProgressDialog>

// ApplyFilter starts again at page 1, with no condition.
void HistoryWindow::ShowAllOrders() { m_listing.ApplyFilter(HistoryBrowsing::All()); }

void HistoryWindow::FilterByDay()
{
    // The dialog returns nullopt when closed without 确认, and then the list and its filter stay as
    // they were.
    if (const auto day = AskHistoryDay(this))
        m_listing.ApplyFilter(HistoryBrowsing::Day(*day));
}

void HistoryWindow::FilterByPeriod()
{
    if (const auto period = AskHistoryPeriod(this))
        m_listing.ApplyFilter(HistoryBrowsing::Period(period->first, period->second));
}

void HistoryWindow::FilterByCustomer()
{
    const std::optional<QString> telephone = Dialogs::current().prompt(
        this, QStringLiteral("浏览客户数据"), QStringLiteral("请输入客户电话：按 Esc键 取消查询。"), QString(), false);
    // Esc gives nullopt, and an empty entry is ignored too, so neither replaces the current
    // filter.
    if (telephone && !telephone->isEmpty())
        m_listing.ApplyFilter(HistoryBrowsing::Customer(*telephone));
}

bool HistoryWindow::PrepareContextMenu()
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    // Offered only when the row has a telephone and the list is not already one customer's orders.
    // That second test matches the label text, so changing the wording in
    // HistoryBrowsing::Customer changes this check.
    m_showCustomer->setEnabled(!m_listing.cell(row, HistoryListing::ColTelephone).isEmpty()
                               && !m_listing.browsingLabel().contains(QStringLiteral("正在浏览客户")));
    return true;
}

void HistoryWindow::ShowSelectedCustomer()
{
    // With no row selected, selectedRow gives -1 and cell returns empty, so nothing is loaded.
    const QString telephone = m_listing.cell(selectedRow(), HistoryListing::ColTelephone);
    if (!telephone.isEmpty())
        m_listing.ApplyFilter(HistoryBrowsing::Customer(telephone));
}

void HistoryWindow::DeleteSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("请选择要删除的项目。"), DialogIcon::Information);
        return;
    }
    // The id comes from the hidden ID column; text that is not a number gives 0.
    const qint64 id = m_listing.idAt(row);
    // The form would otherwise store lines for an order that is gone.
    const OrderDraft& draft = m_form.draft();
    if (id == draft.modifyId()) {
        showMessage(this, QStringLiteral("该订单正在主界面上修改，无法删除。"), DialogIcon::Information);
        return;
    }
    if (id == draft.awaitingReceiptId()) {
        showMessage(this,
                    QStringLiteral("该订单已保存，小票尚未打印。请在点单界面按 F12 打印小票，或按 F10 清空后再删除。"),
                    DialogIcon::Information);
        return;
    }
    if (!askYesNo(this, QStringLiteral("订单编号：") + m_listing.cell(row, HistoryListing::ColNumber)
                            + QStringLiteral("\r\n订单时间：") + m_listing.cell(row, HistoryListing::ColDate)
                            + QStringLiteral("\r\n\r\n是否删除该订单？")))
        return;
    Connection& db = m_form.database();
    if (!OrderStore(db).DeleteOrder(id)) {
        // A statement refused ends the delete silently; a file the delete
        // could not write is told, or the order would seem deleted.
        const QString why = StorageFailureText(db.lastFailure(), db.location());
        // An empty text means the statement was refused rather than the file failing, and nothing
        // is shown.
        if (!why.isEmpty())
            showMessage(this, why, DialogIcon::Warning);
        return;
    }
    // Refresh reads the current page again from the store. If that was the last page and it is now
    // empty, PagedListing::Load clamps the request to the new last page.
    m_listing.rows().removeRow(row);
    m_listing.paging().Refresh();
    // Paging through PagedListing directly emits no changed signal, so the labels and panes are
    // redrawn here.
    ShowListing();
    const int rows = m_listing.rows().rowCount();
    // The same row index now holds the next order. When the last row was deleted, the one above it
    // is selected; an empty page gives -1, which selectRow turns into no selection.
    selectRow(row < rows ? row : rows - 1);
    showMessage(this, QStringLiteral("处理成功。"), DialogIcon::None);
}

void HistoryWindow::ReopenSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("请选择要修改的项目。"), DialogIcon::Information);
        return;
    }
    // The order on the form is printing: it stays until its receipt is out.
    if (m_form.session().isPrinting()) {
        showMessage(this, QStringLiteral("正在打印小票，请稍候再修改。"), DialogIcon::Information);
        return;
    }
    OrderDraft& draft = m_form.draft();
    // The draft counts as unfinished with more than two lines or with a telephone entered. Only
    // then must the operator agree to clear it.
    const bool unfinished = draft.lines().rowCount() > 2 || !draft.field(OrderField::Telephone).isEmpty();
    if (unfinished
        && Dialogs::current().message(this, QStringLiteral("提示"),
                                      QStringLiteral("是否清除主界面上的点餐信息？\r\n\r\n点 是 清空未完成项目，"
                                                     "并对选择数据进行修改。\r\n点 否 取消修改。"),
                                      DialogIcon::None, DialogButtons::YesNo, DialogAnswer::Yes)
            != DialogAnswer::Yes)
        return;
    if (!m_form.ReopenOrder(m_listing.idAt(row), m_listing.cell(row, HistoryListing::ColDate))) {
        // Deleted meanwhile, from another window.
        showMessage(this, QStringLiteral("该订单已不存在。"), DialogIcon::Information);
        // The page is read again so the vanished order leaves the list, then shown, since Refresh
        // emits no changed signal.
        m_listing.paging().Refresh();
        ShowListing();
        return;
    }
    // Closing goes through done(), which resets the filter and refreshes the form's preview of the
    // reopened order.
    accept();
}

void HistoryWindow::ExportOrders()
{
    QString path = Dialogs::current().saveFileName(this, QStringLiteral("请选择需要导出的位置。"),
                                                   QStringLiteral("CSV文件|*.csv"), QString());
    if (path.isEmpty())
        return;
    // Only a name without any extension gets .csv; a name ending in .txt keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");

    // The maximum is the row count of the last page load under the current filter.
    QProgressDialog progress(QStringLiteral("正在导出……"), QStringLiteral("取消"), 0,
                             m_listing.paging().rowCount(), this);
    progress.setWindowTitle(QStringLiteral("导出"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export lasts longer than half a second.
    progress.setMinimumDuration(500);
    // Without auto reset, reaching the maximum does not hide the dialog or clear its state; it
    // stays until reset() below.
    progress.setAutoReset(false);
    const ExportResult result = ::ExportOrders(
        m_form.database(), m_listing.filter(), m_listing.browsingLabel(), m_listing.statusTexts(), path,
        [&progress](int orders) {
            // Orders added since the last load can push the count past the maximum, so it is
            // clamped. The returned value tells the export whether to go on.
            progress.setValue(qMin(orders, progress.maximum()));
            return !progress.wasCanceled();
        });
    progress.reset();
    // Any other result kind shows no message.
    if (result.kind == ExportResult::Done) {
        QString done = QStringLiteral("导出完成。");
        // GB18030 keeps such characters, but a spreadsheet reading the file
        // as GBK shows them garbled.
        if (result.outsideGbk > 0)
            done += QStringLiteral("其中 %1 个字符不在 GBK 字符集内（如表情符号），部分表格软件可能无法正确显示。")
                        .arg(result.outsideGbk);
        showMessage(this, done, DialogIcon::Information);
    }
    else if (result.kind == ExportResult::Failed) {
        qCWarning(lcHistory) << "export to" << path << "failed:" << result.reason;
        showMessage(this, QStringLiteral("导出失败：") + result.reason, DialogIcon::Warning);
    }
}
