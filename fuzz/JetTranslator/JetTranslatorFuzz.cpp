// Statements carry texts typed at the counter and read from files: whatever
// they hold, a statement is translated or refused with a reason.
#include "FuzzCheck.h"
#include "storage/engine/JetAlter.h"
#include "storage/engine/JetTranslator.h"

namespace {

class Columns final : public JetColumnTypes {
public:
    QStringList columns(const QString&) const override
    {
        return {QStringLiteral("编号"), QStringLiteral("时间"), QStringLiteral("合计"), QStringLiteral("备注")};
    }
    ColumnRule rule(const QString&, const QString& column) const override
    {
        if (column == u"编号")
            return columnRuleOf(QStringLiteral("SHORT"));
        if (column == u"时间")
            return columnRuleOf(QStringLiteral("DATETIME"));
        if (column == u"合计")
            return columnRuleOf(QStringLiteral("DOUBLE"));
        return columnRuleOf(QStringLiteral("VARCHAR(50)"));
    }
};

void check(const JetTranslation& t)
{
    if (t.kind == JetTranslation::Kind::Refused)
        FUZZ_CHECK(!t.error.isEmpty() && t.sql.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Columns columns;
    const QString statement = fuzzText(data, size);
    check(translateJet(statement));
    check(translateJet(statement, &columns));
    jetDeclaredType(statement);
    return 0;
}
