#pragma once

#include <QString>

// This till among those sharing one shop database: eight hexadecimal digits
// kept in the program folder's data/till.id, made at random the first time.
// A folder that cannot keep it gives a new identity for this run only.
QString TillIdentity();
