#pragma once

#include <QDateTime>
#include <QList>

// The rotation of regular backups: the newest backup of each of the 7 most
// recent days that have one, of each of the 4 most recent weeks (ISO weeks)
// and of each of the 12 most recent months are kept, and always the newest.
// `times` are the backups' times in any order; the answer says, for each,
// whether it is kept.
QList<bool> KeptBackups(const QList<QDateTime>& times);
