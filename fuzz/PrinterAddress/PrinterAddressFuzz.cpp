// Printer addresses come from the command line and the settings table: an
// address is either refused with a reason, or read, and then written and
// read back to the same address.
#include "FuzzCheck.h"
#include "printing/PrinterAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const std::optional<PrinterAddress> address = PrinterAddress::parse(fuzzText(data, size), &error);
    if (!address) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(address->port >= 1 && address->port <= 65535);
    const QString text = address->toText();
    const std::optional<PrinterAddress> again = PrinterAddress::parse(text, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->toText() == text);
    return 0;
}
