#pragma once

#include "backup/BackupRecord.h"

#include <QDialog>
#include <QList>

class OrderForm;
class QLineEdit;
class QTreeWidget;

// The window 备份与恢复: the backups found, newest first, with their time,
// size, orders and last order; a backup made now; the chosen backup restored
// in place of the database, after a backup of the database as it is; and
// the settings 第二备份文件夹 and 自动备份间隔.
class BackupWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupWindow(OrderForm& form);

    void BackUpNow();
    void RestoreChosen();
    void ChooseSecondFolder();
    void SaveSettings();

private:
    void fillList();

    OrderForm& m_form;
    QTreeWidget* m_list;
    QLineEdit* m_secondFolder;
    QLineEdit* m_interval;
    QList<BackupRecord> m_backups;
};

void OpenBackupWindow(OrderForm& form);
