#pragma once

#include <QString>

// The history's page query, "select top T * from (select top U * from X
// [where F] order by [id])order by [id] desc", rewritten to walk from the
// nearer end; empty when the statement is not of that form.
QString nearerEndPage(const QString& jet);
