/*
 * Installs the schema-change hook as a full, checked BeforeSchemaChange backup, reporting whether
 * it succeeded.
 */
#include "backup/SchemaChangeBackup.h"

#include "backup/BackupService.h"
#include "storage/Schema.h"
#include "storage/engine/Database.h"

void UseCheckedSchemaChangeBackup()
{
    SetSchemaChangeBackup([](Database& db) {
        return BackUpNow(db, BackupFoldersOf(db), BackupKind::BeforeSchemaChange).ok;
    });
}
