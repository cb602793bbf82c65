#pragma once

#include <QString>

class Connection;

// The backup settings as the window 备份与恢复 edits them, as typed:
// 第二备份文件夹 (empty: none) and 自动备份间隔 (settled orders, 0: off).
struct BackupSettings {
    QString secondFolder;
    QString interval;
};

BackupSettings ReadBackupSettings(Connection& db);

// Stores both settings, or neither when one is refused: empty when stored,
// else why, in words for the operator.
QString StoreBackupSettings(Connection& db, const BackupSettings& settings);
