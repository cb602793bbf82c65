#pragma once

#include "scanning/ScanSettings.h"
#include "storage/MenuStore.h"

#include <QString>
#include <QVector>
#include <optional>

enum class ScanOutcome {
    NotAScan, // neither a label nor an item's barcode: the text is a typed code
    Line,     // an item to add
    Refused,  // a bad label: `message` says why, nothing is added
};

// What a scanned text asks for.
struct ScanResult {
    ScanOutcome outcome = ScanOutcome::NotAScan;
    QString name;     // the item
    double quantity = 1;
    // A label's line amount, to be taken as it is; a product barcode has none
    // and is priced as a keyed item.
    std::optional<double> amount;
    QString message;
};

// Whether a text is what a scanner sends: 8, 12 or 13 digits.
bool IsScanText(const QString& text);
// Whether the last digit is the EAN/UPC check digit of the others.
bool HasValidCheckDigit(const QString& digits);

// Reads a scanned text against the items: a scale label of the configured
// format gives its item with the weight in the item's unit (three decimals,
// the amount priced and rounded as any line) or with the label's price as the
// amount (the quantity that price buys, to `quantityDecimals`); else an item
// whose barcode it is gives that item, quantity 1.
ScanResult ReadScan(const QString& text, const QVector<MenuItem>& items, const ScaleLabelFormat& format,
                    int quantityDecimals);
