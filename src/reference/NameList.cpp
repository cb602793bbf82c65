/*
 * Builds the fixed description of each name list and keeps a table's names and a caller's entry
 * list in step. DescribeNameList hands out references to function-local statics, so a NameList may
 * hold its description by reference for its whole life. Save and Delete check the text against the
 * entry list first, run the statement through NameListStore, and change the list only after the
 * statement succeeded.
 */
#include "reference/NameList.h"

#include "storage/Connection.h"

namespace {

// Pairs the window caption with the table and column that NameListTableOf gives for the kind.
NameListDescription describe(const char16_t* window, NameListKind kind, bool blankFirstEntry)
{
    const NameListTable& t = NameListTableOf(kind);
    return {QString::fromUtf16(window), t.table, t.column, blankFirstEntry};
}

} // namespace

const NameListDescription& DescribeNameList(NameListKind kind)
{
    // Each description is built once, on the first call, and lives until the program ends, which
    // is what lets NameList keep a reference to it.
    static const NameListDescription receiptHeaders =
        describe(u"票头设置", NameListKind::ReceiptHeaders, true);
    static const NameListDescription shopNames = describe(u"店铺名称设置", NameListKind::ShopNames, true);
    static const NameListDescription discounts = describe(u"优惠减免设置", NameListKind::Discounts, true);
    static const NameListDescription units = describe(u"计量单位设置", NameListKind::Units, false);
    switch (kind) {
    case NameListKind::ReceiptHeaders: return receiptHeaders;
    case NameListKind::ShopNames: return shopNames;
    case NameListKind::Discounts: return discounts;
    // Units breaks to the return below, so a value outside the four kinds also gets the unit
    // description instead of leaving the function with no return.
    case NameListKind::Units: break;
    }
    return units;
}

NameList::NameList(NameListKind kind, Connection& db)
    : m_kind(kind), m_description(DescribeNameList(kind)), m_store(db)
{
}

SaveOutcome NameList::Save(const QString& text, QStringList& entries)
{
    if (text.isEmpty())
        return SaveOutcome::NothingEntered;
    // The check is exact, so "kg" is refused when "kg" is listed but saved when only "KG" is.
    if (entries.contains(text))
        return SaveOutcome::AlreadyThere;
    if (!m_store.InsertName(m_kind, text))
        return SaveOutcome::Failed;
    entries.append(text);
    return SaveOutcome::Saved;
}

DeleteOutcome NameList::Delete(const QString& text, QStringList& entries)
{
    // A text that is empty or not among the entries counts as nothing chosen, and no statement is
    // run for it.
    const qsizetype index = entries.indexOf(text);
    if (text.isEmpty() || index < 0)
        return DeleteOutcome::NothingChosen;
    if (!m_store.DeleteName(m_kind, text))
        return DeleteOutcome::Failed;
    entries.removeAt(index);
    return DeleteOutcome::Deleted;
}
