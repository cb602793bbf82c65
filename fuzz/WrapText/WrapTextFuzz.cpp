// Receipt texts come from the counter and the database. The first byte is
// the width (negative too), the rest the text: wrapping keeps every
// character in order and no line is wider than the width unless it holds a
// single character.
#include "FuzzCheck.h"
#include "receipt/WrapText.h"

#include <QList>
#include <QStringList>

namespace {

QString withoutBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int columns = static_cast<int8_t>(data[0]);
    const QString text = fuzzText(data + 1, size - 1);
    const QString wrapped = WrapText(text, columns);
    FUZZ_CHECK(withoutBreaks(wrapped) == withoutBreaks(text));
    for (const QString& line : wrapped.split(QStringLiteral("\r\n"))) {
        const QList<uint> chars = line.toUcs4();
        int width = 0;
        for (const uint c : chars)
            width += c < 127 ? 1 : 2;
        FUZZ_CHECK(width <= columns || chars.size() <= 1);
    }
    return 0;
}
