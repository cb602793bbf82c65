#pragma once

#include <QString>

// The history's page query, "select top T * from (select top U * from X
// [where F] order by [id])order by [id] desc", and its mirror that reads from
// the end, "select top T * from (select top K * from X [where F] order by
// [id] desc) order by [id]", rewritten to walk the identities alone; empty
// when the statement is of neither form.
QString nearerEndPage(const QString& jet);
