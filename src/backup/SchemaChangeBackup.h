#pragma once

// Makes the copy taken before a schema change a backup like any other
// (checked, compressed, described, kind "schema", outside the rotation).
// Start-up calls it before the database is opened.
void UseCheckedSchemaChangeBackup();
