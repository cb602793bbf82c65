/*
 * Checks and writes a customer typed into the add or change dialog, and builds the texts shown
 * about it. AddCustomer and ChangeCustomer trim the input, run the empty-field checks and look the
 * telephone up in CustomerStore. Only when the lookup allows it do they go on to InsertNewCustomer
 * or UpdateKnownCustomer. An add that meets a known telephone returns Exists with the stored name
 * and address for KnownTelephoneQuestion. A change whose telephone is unknown returns NotFound,
 * which pairs with UnknownTelephoneQuestion. A Yes answer to either question calls the matching
 * write function directly.
 */
#include "customers/CustomerEditing.h"

#include "storage/CustomerStore.h"

#include <optional>

namespace {

// The checks run address, then telephone, then name, so with all three empty the address message
// is the one reported. A field of only spaces counts as empty because callers trim first.
std::optional<CustomerOutcome> check(const CustomerInput& input)
{
    if (input.address.isEmpty())
        return CustomerOutcome::AddressEmpty;
    if (input.telephone.isEmpty())
        return CustomerOutcome::TelephoneEmpty;
    if (input.name.isEmpty())
        return CustomerOutcome::NameEmpty;
    return std::nullopt;
}

// storedName and storedAddress stay empty here; only the Exists result fills them.
CustomerResult outcomeOnly(CustomerOutcome outcome) { return {outcome, {}, {}}; }

} // namespace

QString CustomerMessage(CustomerOutcome outcome)
{
    switch (outcome) {
    case CustomerOutcome::AddressEmpty: return QStringLiteral("地址不能为空，请输地址后重试。");
    case CustomerOutcome::TelephoneEmpty: return QStringLiteral("电话不能为空，请输入电话后重试。");
    case CustomerOutcome::NameEmpty: return QStringLiteral("姓名不能为空，请输入姓名后重试。");
    case CustomerOutcome::Failed: return QStringLiteral("保存失败。");
    case CustomerOutcome::Added: return QStringLiteral("保存完成。");
    case CustomerOutcome::Changed: return QStringLiteral("修改完成。");
    case CustomerOutcome::Exists:
    case CustomerOutcome::NotFound: break;
    }
    // Exists and NotFound have no message and give an empty string, because the caller asks a
    // question for them instead.
    return {};
}

QString KnownTelephoneQuestion(const QString& telephone, const CustomerResult& known)
{
    return QStringLiteral("客户电话已经存在，不能重复添加。\r\n电话：") + telephone
        + QStringLiteral("\r\n姓名：") + known.storedName + QStringLiteral("\r\n地址：")
        + known.storedAddress
        + QStringLiteral("\r\n是否修改该客户？\r\n\r\n修改请点 是\r\n返回请点 否");
}

QString UnknownTelephoneQuestion()
{
    return QStringLiteral("没有找到相关客户，是否添加该客户？\r\n\r\n添加请点 是\r\n返回请点 否");
}

CustomerResult AddCustomer(CustomerStore& store, const CustomerInput& typed)
{
    // Trimming before the checks means "  " is refused as empty, and the lookup and the insert
    // both use the same trimmed telephone.
    const CustomerInput input = typed.trimmed();
    if (const auto refused = check(input))
        return outcomeOnly(*refused);
    // The stored values travel back so the question can show what the operator would overwrite.
    if (const auto known = store.LookUpCustomer(input.telephone))
        return {CustomerOutcome::Exists, known->name, known->address};
    return outcomeOnly(InsertNewCustomer(store, input));
}

CustomerResult ChangeCustomer(CustomerStore& store, const CustomerInput& typed)
{
    const CustomerInput input = typed.trimmed();
    if (const auto refused = check(input))
        return outcomeOnly(*refused);
    if (!store.LookUpCustomer(input.telephone))
        return outcomeOnly(CustomerOutcome::NotFound);
    return outcomeOnly(UpdateKnownCustomer(store, input));
}

CustomerOutcome UpdateKnownCustomer(CustomerStore& store, const CustomerInput& typed)
{
    // This also runs directly on a Yes answer, outside ChangeCustomer, so it trims its own input.
    const CustomerInput input = typed.trimmed();
    return store.UpdateCustomer(input.telephone, input.name, input.address) ? CustomerOutcome::Changed
                                                                            : CustomerOutcome::Failed;
}

CustomerOutcome InsertNewCustomer(CustomerStore& store, const CustomerInput& typed)
{
    // Trimmed here too, since a Yes answer can reach this directly with the dialog's text as
    // typed.
    const CustomerInput input = typed.trimmed();
    return store.InsertCustomer(input.telephone, input.name, input.address) ? CustomerOutcome::Added
                                                                            : CustomerOutcome::Failed;
}
