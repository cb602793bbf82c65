#include "sample/GenerateSampleSales.h"

#include "backup/BackupService.h"
#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "order/ItemLookup.h"
#include "session/OrderSession.h"
#include "session/OrderDraft.h"
#include "order/OrderForm.h"
#include "sample/SampleSales.h"
#include "storage/TableStore.h"
#include "storage/engine/Database.h"

#include <QProgressDialog>
#include <chrono>

namespace {

SampleSalesInputs readInputs(OrderForm& form)
{
    SampleSalesInputs inputs;
    const MenuCatalogue& catalogue = form.lookup().catalogue();
    for (qsizetype i = 0; i < catalogue.names.size(); ++i)
        inputs.items.append({catalogue.names[i], catalogue.units.value(i), catalogue.prices.value(i)});
    inputs.tables = TableStore(form.database()).LoadTableList().names;
    inputs.customers = CustomerStore(form.database()).ReadAllCustomers();
    inputs.year = Clock::current().now().date().year();
    return inputs;
}

// The generated orders are not marked and cannot be taken out in bulk, so
// the database as it was is kept as a backup outside the rotation (one a day
// is enough; a backup is listed only once it passed its check).
bool keepCopy(OrderForm& form)
{
    const BackupFolders folders = BackupFoldersOf(form.database());
    const QDate today = Clock::current().now().date();
    for (const BackupRecord& record : ListBackups(folders.main))
        if (record.kind == BackupKind::BeforeSampleData && record.time.date() == today)
            return true;
    return BackUpNow(form.database(), folders, BackupKind::BeforeSampleData).ok;
}

// Today's orders may now exist: the status bar's count and income follow,
// and so does the number of a new order on the form.
void refreshDayFigures(OrderForm& form)
{
    const int next = form.session().NextOrderNumber();
    OrderDraft& draft = form.draft();
    if (!draft.isModifyMode() && draft.awaitingReceiptId() == 0)
        draft.setField(OrderField::Number, QString::number(next));
}

} // namespace

void GenerateSampleSales(OrderForm& form)
{
    if (Dialogs::current().message(&form, QStringLiteral("信息："), QStringLiteral("是否生成随机数据？"),
                                   DialogIcon::Warning, DialogButtons::YesNo, DialogAnswer::Yes)
        != DialogAnswer::Yes)
        return;
    const SampleSalesInputs inputs = readInputs(form);
    const QString refusal = SampleSalesRefusal(inputs);
    if (!refusal.isEmpty()) {
        showMessage(&form, refusal, DialogIcon::Information);
        return;
    }
    if (!keepCopy(form)) {
        showMessage(&form, QStringLiteral("数据库备份失败，未生成随机数据。"), DialogIcon::Critical);
        return;
    }

    QProgressDialog progress(QStringLiteral("正在生成随机数据…"), QStringLiteral("取消"), 0, 12, &form);
    progress.setObjectName(QStringLiteral("随机数据进度"));
    progress.setWindowTitle(QStringLiteral("生成销售随机数据"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Seeded from the milliseconds since the system started (the monotonic clock's origin).
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const auto seed = static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    const SampleSalesResult result = WriteSampleSales(form.database(), inputs, seed, [&](int month) {
        progress.setLabelText(QStringLiteral("正在生成") + QString::number(month) + QStringLiteral("月的销售数据…"));
        progress.setValue(month - 1);
        return !progress.wasCanceled();
    });
    progress.setValue(12);

    if (result == SampleSalesResult::Failed)
        showMessage(&form, QStringLiteral("随机数据生成失败，数据库未改变。"), DialogIcon::Critical);
    if (result == SampleSalesResult::Stored)
        refreshDayFigures(form);
}
