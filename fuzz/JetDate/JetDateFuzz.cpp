// Dates are read from statements, stored rows and files: any text reads as a
// valid date or as none, a valid one survives its stored form and the
// day-number form, and any text serves as a format() pattern.
#include "FuzzCheck.h"
#include "storage/engine/JetDate.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QDateTime time = JetDate::parse(text, 2026);
    if (time.isValid()) {
        const QString stored = JetDate::canonical(time);
        FUZZ_CHECK(JetDate::isCanonical(stored));
        FUZZ_CHECK(JetDate::parse(stored, 2026) == time);
        FUZZ_CHECK(JetDate::fromOleDate(JetDate::toOleDate(time)) == time);
        JetDate::format(time, text);
    }
    JetDate::format(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)), text);
    if (size >= sizeof(double)) {
        double days;
        std::memcpy(&days, data, sizeof days);
        const QDateTime fromDays = JetDate::fromOleDate(days);
        if (fromDays.isValid())
            JetDate::canonical(fromDays);
    }
    return 0;
}
