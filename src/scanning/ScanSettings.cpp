/*
 * Reads and writes the scale-label and product-barcode scanning settings as text under fixed
 * setting keys, and turns the operator's list of label flags into a bit mask. `isFlag` parses the
 * stored flags text again on every call, so a label is checked against the text exactly as it is
 * saved.
 */
#include "scanning/ScanSettings.h"

#include "storage/SettingsStore.h"

#include <QRegularExpression>

namespace {

const QString kEnabledKey = QStringLiteral("条码秤标签");
const QString kFlagsKey = QStringLiteral("条码秤标识");
const QString kCodeLengthKey = QStringLiteral("条码秤代码位数");
const QString kValueKey = QStringLiteral("条码秤数值");
const QString kAskQuantityKey = QStringLiteral("条码询问数量");
const QString kPriceValue = QStringLiteral("金额");

// A flag of 20 to 29 as its bit; nothing when out of range or not two digits.
std::optional<int> flagBit(const QString& text)
{
    // Only "2" followed by one digit matches, so "25" gives bit 5, while "2", "30" or " 25" give
    // nothing.
    static const QRegularExpression twoDigits(QStringLiteral("^2[0-9]$"));
    if (!twoDigits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt() - 20;
}

} // namespace

bool ScaleLabelFormat::isFlag(const QString& twoDigits) const
{
    const std::optional<int> mask = LabelFlagsFromText(flags);
    const std::optional<int> bit = flagBit(twoDigits);
    // A flags text that no longer parses accepts no flag at all, so no 13-digit text is read as a
    // label.
    return mask && bit && (*mask & (1 << *bit));
}

std::optional<int> LabelFlagsFromText(const QString& text)
{
    int mask = 0;
    // A full-width comma counts as a comma. An empty text or a trailing comma leaves an empty
    // part, which fails `flagBit` and rejects the whole list.
    const QStringList parts = QString(text).replace(u'，', u',').split(u',');
    for (const QString& part : parts) {
        const QStringList ends = part.split(u'-');
        if (ends.size() > 2)
            return std::nullopt;
        // A part without a dash has the same front and back, so it sets one bit. For example,
        // "21,22,25-27" sets bits 1, 2, 5, 6 and 7, a mask of 230.
        const std::optional<int> first = flagBit(ends.front().trimmed());
        const std::optional<int> last = flagBit(ends.back().trimmed());
        if (!first || !last || *first > *last)
            return std::nullopt;
        for (int bit = *first; bit <= *last; ++bit)
            mask |= 1 << bit;
    }
    return mask;
}

ScanSettings ReadScanSettings(const SettingsStore& settings)
{
    ScanSettings scan;
    ScaleLabelFormat& label = scan.label;
    // A missing key reads as "1", so labels are read until the operator turns them off.
    label.enabled = settings.ReadSetting(kEnabledKey, QStringLiteral("1")) == u"1";
    // The stored text is taken as it is, without being checked. The struct's "20-29" applies only
    // when nothing is stored.
    label.flags = settings.ReadSetting(kFlagsKey, label.flags);
    const int codeLength = settings.ReadSetting(kCodeLengthKey).toInt();
    // A missing or unreadable value reads as 0, which is out of range and keeps the default of 5.
    if (codeLength >= 4 && codeLength <= 6)
        label.codeLength = codeLength;
    // Only the exact text "金额" selects price; any other stored text, or none, means weight.
    label.value = settings.ReadSetting(kValueKey) == kPriceValue ? LabelValue::Price : LabelValue::Weight;
    scan.askProductQuantity = settings.ReadSetting(kAskQuantityKey) == u"1";
    return scan;
}

void WriteScanSettings(SettingsStore& settings, const ScanSettings& scan)
{
    const ScaleLabelFormat& label = scan.label;
    settings.WriteSetting(kEnabledKey, label.enabled ? QStringLiteral("1") : QStringLiteral("0"));
    settings.WriteSetting(kFlagsKey, label.flags);
    settings.WriteSetting(kCodeLengthKey, QString::number(label.codeLength));
    settings.WriteSetting(kValueKey, label.value == LabelValue::Price ? kPriceValue : QStringLiteral("重量"));
    settings.WriteSetting(kAskQuantityKey, scan.askProductQuantity ? QStringLiteral("1") : QStringLiteral("0"));
}
