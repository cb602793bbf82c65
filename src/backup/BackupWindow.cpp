/*
 * A modal dialog over the order form that lists the backups of both folders and makes, restores
 * and configures backups. m_backups holds the records in the same order as the rows of m_list, so
 * a row index picks a record. Every action that uses the connection first waits for a scheduled
 * background backup to finish. After a backup or a restore, fillList reads both folders again so
 * the list matches the disk.
 */
#include "backup/BackupWindow.h"

#include "backup/BackupSchedule.h"
#include "backup/BackupService.h"
#include "backup/BackupSettings.h"
#include "common/AppPaths.h"
#include "common/Dialogs.h"
#include "order/ItemLookup.h"
#include "order/OrderForm.h"
#include "order/OrderLines.h"
#include "session/OrderDraft.h"
#include "session/OrderSession.h"
#include "storage/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The one time format used for the list columns and for the times named in messages.
const QString kShown = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The text for the note column. Regular backups get an empty note.
QString kindNote(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Regular:
        return {};
    case BackupKind::BeforeSchemaChange:
        return QStringLiteral("升级前");
    case BackupKind::BeforeSampleData:
        return QStringLiteral("生成随机数据前");
    case BackupKind::BeforeRestore:
        return QStringLiteral("恢复前");
    }
    // Reached only by a value outside the listed kinds, which is shown with an empty note.
    return {};
}

// A backup that runs in the background is finished first, so the
// connection is free and the list is complete.
void finishScheduled()
{
    // With no current schedule there is nothing running to wait for.
    if (BackupSchedule* schedule = BackupSchedule::current())
        schedule->finishRunning();
}

} // namespace

// The list and edit fields are children of the dialog, so Qt deletes them along with it.
BackupWindow::BackupWindow(OrderForm& form)
    : QDialog(&form), m_form(form), m_list(new QTreeWidget(this)), m_secondFolder(new QLineEdit(this)),
      m_interval(new QLineEdit(this))
{
    setObjectName(QStringLiteral("备份与恢复"));
    setWindowTitle(QStringLiteral("备份与恢复"));
    setModal(true);
    resize(620, 380);
    m_list->setObjectName(QStringLiteral("列表_备份"));
    m_list->setHeaderLabels({QStringLiteral("备份时间"), QStringLiteral("大小"), QStringLiteral("订单数"),
                             QStringLiteral("最后一单时间"), QStringLiteral("说明")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* backUp = new QPushButton(QStringLiteral("立即备份"), this);
    backUp->setObjectName(QStringLiteral("按钮_立即备份"));
    auto* restore = new QPushButton(QStringLiteral("恢复所选备份"), this);
    restore->setObjectName(QStringLiteral("按钮_恢复"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    connect(backUp, &QPushButton::clicked, this, &BackupWindow::BackUpNow);
    connect(restore, &QPushButton::clicked, this, &BackupWindow::RestoreChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backUp);
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(close);
    // The fields show the stored values. What the operator types is checked only when 保存设置 is
    // pressed.
    const BackupSettings settings = ReadBackupSettings(m_form.database());
    m_secondFolder->setObjectName(QStringLiteral("编辑框_第二备份文件夹"));
    m_secondFolder->setText(settings.secondFolder);
    m_secondFolder->setPlaceholderText(QStringLiteral("不用"));
    auto* choose = new QPushButton(QStringLiteral("选择…"), this);
    choose->setObjectName(QStringLiteral("按钮_选择文件夹"));
    m_interval->setObjectName(QStringLiteral("编辑框_自动备份间隔"));
    m_interval->setText(settings.interval);
    auto* save = new QPushButton(QStringLiteral("保存设置"), this);
    save->setObjectName(QStringLiteral("按钮_保存设置"));
    connect(choose, &QPushButton::clicked, this, &BackupWindow::ChooseSecondFolder);
    connect(save, &QPushButton::clicked, this, &BackupWindow::SaveSettings);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_secondFolder);
    folderRow->addWidget(choose);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(new QLabel(QStringLiteral("单（0 为不按订单数备份）"), this));
    intervalRow->addStretch();
    intervalRow->addWidget(save);
    auto* settingsForm = new QFormLayout;
    settingsForm->addRow(QStringLiteral("第二备份文件夹："), folderRow);
    settingsForm->addRow(QStringLiteral("自动备份间隔："), intervalRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->addLayout(settingsForm);
    // Waiting first lets a backup that was under way appear in the list.
    finishScheduled();
    fillList();
}

void BackupWindow::fillList()
{
    const BackupFolders folders = BackupFoldersOf(m_form.database());
    // m_backups is rebuilt from scratch, so rows never keep records of files that are gone.
    m_backups = ListBackups(folders.main);
    // Those only in the second folder too: the main one may have been lost.
    QStringList names;
    for (const BackupRecord& record : m_backups)
        names << QFileInfo(record.file).fileName();
    // Files are matched by name. A backup present in both folders is listed once, with the main
    // folder's record, because those records were added first.
    if (!folders.second.isEmpty())
        for (const BackupRecord& record : ListBackups(folders.second))
            if (!names.contains(QFileInfo(record.file).fileName()))
                m_backups << record;
    // stable_sort puts the newest first. When two records have equal times, the main folder's
    // record stays ahead of the one from the second folder.
    std::stable_sort(m_backups.begin(), m_backups.end(),
                     [](const BackupRecord& a, const BackupRecord& b) { return a.time > b.time; });
    m_list->clear();
    for (const BackupRecord& record : m_backups) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, record.time.toString(kShown));
        item->setText(1, QLocale::system().formattedDataSize(record.size));
        item->setText(2, QString::number(record.orders));
        // A backup with no valid last order shows "无" here.
        item->setText(3, record.lastOrder.isValid() ? record.lastOrder.toString(kShown) : QStringLiteral("无"));
        item->setText(4, kindNote(record.kind));
    }
    // Selecting the newest backup gives 恢复所选备份 a row to act on without a click.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void BackupWindow::BackUpNow()
{
    // The background backup uses the same connection, so it must end before a new one starts.
    finishScheduled();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The leading :: calls the free function from BackupService.h rather than this member of the
    // same name.
    const BackupOutcome outcome = ::BackUpNow(m_form.database(), BackupFoldersOf(m_form.database()), BackupKind::Regular);
    QApplication::restoreOverrideCursor();
    // The list is refilled even after a failure.
    fillList();
    if (!outcome.ok) {
        showMessage(this, QStringLiteral("备份失败：") + outcome.error, DialogIcon::Critical);
        return;
    }
    QString text = QStringLiteral("备份完成。");
    // A non-empty secondError means the backup was made but is missing from the second folder. The
    // message says so under the success line.
    if (!outcome.secondError.isEmpty())
        text += u'\n' + outcome.secondError;
    showMessage(this, text, DialogIcon::Information);
}

void BackupWindow::RestoreChosen()
{
    // With no current item, indexOfTopLevelItem gives -1. The bounds check also guards against a
    // list and m_backups that differ in length.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_backups.size()) {
        showMessage(this, QStringLiteral("请先选择要恢复的备份。"), DialogIcon::Information);
        return;
    }
    // The order on the form belongs to the database as it is now.
    if (m_form.lines().lineCount() > 0 || m_form.isModifyMode() || m_form.draft().awaitingReceiptId() != 0
        || m_form.session().isPrinting()) {
        showMessage(this, QStringLiteral("请先结算或清空当前订单，再恢复备份。"), DialogIcon::Information);
        return;
    }
    // A copy, so the record stays valid while fillList rebuilds m_backups.
    const BackupRecord chosen = m_backups.at(row);
    // The warning names what will be lost. That is the orders after the backup's last order, or
    // every order when the backup holds none.
    const QString lost = chosen.lastOrder.isValid()
        ? QStringLiteral("此备份最后一单（") + chosen.lastOrder.toString(kShown) + QStringLiteral("）之后的订单")
        : QStringLiteral("现有的全部订单");
    if (!askYesNo(this, QStringLiteral("恢复 ") + chosen.time.toString(kShown) + QStringLiteral(" 的备份？\n")
                            + lost + QStringLiteral("和之后的其他修改将丢失。\n恢复前会先备份当前数据库，可以再恢复回来。")))
        return;
    // The wait comes after the question, so the operator waits only after agreeing to restore.
    finishScheduled();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RestoreOutcome outcome = RestoreBackup(m_form.database(), BackupFoldersOf(m_form.database()), chosen.file,
                                                 AppPaths::programDir(), AppPaths::iniPath());
    QApplication::restoreOverrideCursor();
    // The form reloads its catalogue and clears its session so that it runs on the restored
    // database, and the schedule is told about the restore.
    if (outcome.ok) {
        // The form on the restored books: its catalogue, the day's next number.
        m_form.lookup().LoadMenuCatalogue();
        m_form.session().Clear();
        if (BackupSchedule* schedule = BackupSchedule::current())
            schedule->announceRestored();
    }
    // The list is refilled on both paths. After a success it includes the backup taken before the
    // restore.
    fillList();
    if (!outcome.ok) {
        showMessage(this, outcome.error, DialogIcon::Critical);
        return;
    }
    // outcome.undo names the backup of the database as it was, so the operator can find it in the
    // list.
    showMessage(this, QStringLiteral("恢复完成。恢复前的数据库已备份（") + outcome.undo.time.toString(kShown)
                          + QStringLiteral("），需要时可以恢复回来。"),
                DialogIcon::Information);
}

void BackupWindow::ChooseSecondFolder()
{
    // The folder picker opens at whatever is typed. Cancelling returns an empty string, which
    // leaves the field as it was.
    const QString folder = Dialogs::current().existingFolder(this, QStringLiteral("选择第二备份文件夹"),
                                                              m_secondFolder->text().trimmed());
    if (!folder.isEmpty())
        m_secondFolder->setText(QDir::toNativeSeparators(folder));
}

void BackupWindow::SaveSettings()
{
    // The raw text is passed on, because StoreBackupSettings does the trimming and the checks.
    const QString refused = StoreBackupSettings(m_form.database(), {m_secondFolder->text(), m_interval->text()});
    if (!refused.isEmpty()) {
        showMessage(this, refused, DialogIcon::Warning);
        return;
    }
    showMessage(this, QStringLiteral("备份设置已保存。"), DialogIcon::Information);
}

void OpenBackupWindow(OrderForm& form)
{
    // exec blocks until the dialog closes. The window lives on the stack, so it is destroyed when
    // this function returns.
    BackupWindow window(form);
    window.exec();
}
