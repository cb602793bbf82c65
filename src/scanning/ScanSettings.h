#pragma once

#include <QString>
#include <optional>

class SettingsStore;

// What a scale label's value digits hold.
enum class LabelValue { Weight, Price };

// The layout of the shop's scale labels, 13 digits: two flag digits, the
// item's numeric code, the value, one check digit. The defaults are those of
// the common Chinese scales: flags 20 to 29, five digits of code, five of
// weight in grams.
struct ScaleLabelFormat {
    bool enabled = true;
    QString flags = QStringLiteral("20-29"); // as the operator writes them
    int codeLength = 5;                      // 4 to 6
    LabelValue value = LabelValue::Weight;

    // Digits of value: what the code leaves between flags and check digit.
    int valueLength() const { return 13 - 2 - codeLength - 1; }
    // Whether the label's first two digits are among the flags.
    bool isFlag(const QString& twoDigits) const;
};

// The scanning settings of the 设置 window.
struct ScanSettings {
    ScaleLabelFormat label;
    bool askProductQuantity = false; // a product barcode asks its quantity as keyed items do
};

// The flag digits a text lists, "20-29" or "21,22,25-27", as a mask of
// 20 (bit 0) to 29 (bit 9); nothing when the text is not such a list.
std::optional<int> LabelFlagsFromText(const QString& text);

ScanSettings ReadScanSettings(const SettingsStore& settings);
void WriteScanSettings(SettingsStore& settings, const ScanSettings& scan);
