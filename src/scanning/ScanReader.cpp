#include "scanning/ScanReader.h"

#include "common/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Quantities read from a weight keep this many decimals: a gram of a kilogram.
constexpr int kWeightDecimals = 3;

bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Grams in one of the unit, for the weight units a scale's item may be sold in.
std::optional<double> gramsPerUnit(const QString& unit)
{
    const QString u = unit.trimmed();
    if (u == u"公斤" || u == u"千克" || u.compare(u"kg", Qt::CaseInsensitive) == 0)
        return 1000;
    if (u == u"斤")
        return 500;
    if (u == u"两")
        return 50;
    if (u == u"克")
        return 1;
    return std::nullopt;
}

// The first item whose numeric code, read as a number, is the label's code.
const MenuItem* itemWithCode(const QVector<MenuItem>& items, const QString& code)
{
    const qlonglong wanted = code.toLongLong();
    for (const MenuItem& item : items) {
        const QString own = item.code.trimmed();
        if (allDigits(own) && own.size() <= 18 && own.toLongLong() == wanted)
            return &item;
    }
    return nullptr;
}

ScanResult refused(const QString& message)
{
    ScanResult result;
    result.outcome = ScanOutcome::Refused;
    result.message = message;
    return result;
}

ScanResult readLabel(const QString& text, const QVector<MenuItem>& items, const ScaleLabelFormat& format,
                     int quantityDecimals)
{
    if (!HasValidCheckDigit(text))
        return refused(QStringLiteral("条码校验错误，请重新扫描。"));
    const QString code = text.mid(2, format.codeLength);
    const MenuItem* item = itemWithCode(items, code);
    if (!item)
        return refused(QStringLiteral("没有找到条码对应的商品：") + code);
    const int value = text.mid(2 + format.codeLength, format.valueLength()).toInt();
    // As the order form prices a line: the price as its single-precision text shows it.
    const double price = textToNumber(singleToText(item->price));

    ScanResult result;
    result.outcome = ScanOutcome::Line;
    result.name = item->name;
    if (format.value == LabelValue::Weight) {
        if (value == 0)
            return refused(QStringLiteral("条码上的重量为0，请重新称重。"));
        const std::optional<double> grams = gramsPerUnit(item->unit);
        if (!grams)
            return refused(QStringLiteral("“") + item->name + QStringLiteral("”的单位不是重量单位，称重商品的单位应为公斤、千克、kg、斤、两或克。"));
        result.quantity = roundHalfAway(value / *grams, kWeightDecimals);
        result.amount = roundHalfAway(price * result.quantity, 1);
        return result;
    }
    if (value == 0)
        return refused(QStringLiteral("条码上的金额为0，请重新称重。"));
    if (price <= 1e-7)
        return refused(QStringLiteral("“") + item->name + QStringLiteral("”没有价格，无法按金额算出数量。"));
    result.amount = value / 100.0;
    // Never less than one step of the quantity decimals: a line has a quantity.
    const double step = std::pow(10.0, -quantityDecimals);
    result.quantity = std::max(roundHalfAway(*result.amount / price, quantityDecimals), step);
    return result;
}

} // namespace

bool IsScanText(const QString& text)
{
    return (text.size() == 8 || text.size() == 12 || text.size() == 13) && allDigits(text);
}

bool HasValidCheckDigit(const QString& digits)
{
    if (digits.size() < 2 || !allDigits(digits))
        return false;
    // Weights 3 and 1 alternate leftwards from the digit before the check digit.
    int sum = 0;
    const qsizetype last = digits.size() - 1;
    for (qsizetype i = 0; i < last; ++i)
        sum += digits[i].digitValue() * ((last - 1 - i) % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10 == digits[last].digitValue();
}

ScanResult ReadScan(const QString& text, const QVector<MenuItem>& items, const ScaleLabelFormat& format,
                    int quantityDecimals)
{
    if (!IsScanText(text))
        return {};
    if (text.size() == 13 && format.enabled && format.isFlag(text.left(2)))
        return readLabel(text, items, format, quantityDecimals);
    for (const MenuItem& item : items) {
        if (item.barcode.trimmed() == text) {
            ScanResult result;
            result.outcome = ScanOutcome::Line;
            result.name = item.name;
            return result;
        }
    }
    return {};
}
