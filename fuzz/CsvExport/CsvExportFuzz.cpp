// Names, addresses and notes typed at the counter end up in the export: any
// text makes exactly one field that reads back as the text (a spreadsheet's
// leading apostrophe aside), and converts to the export's code page.
#include "FuzzCheck.h"
#include "common/Gbk.h"
#include "history/CsvExport.h"

#include <optional>

namespace {

// The field as a CSV reader sees it; nullopt when it would not be one field.
std::optional<QString> readField(const QString& field)
{
    if (!field.startsWith(u'"')) {
        for (const QChar c : field)
            if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
                return std::nullopt;
        return field;
    }
    QString text;
    for (qsizetype i = 1; i < field.size(); ++i) {
        if (field[i] != u'"') {
            text += field[i];
            continue;
        }
        if (i + 1 == field.size())
            return text;
        if (field[i + 1] != u'"')
            return std::nullopt;
        text += u'"';
        ++i;
    }
    return std::nullopt; // no closing quote
}

void check(const QString& text, const QString& field)
{
    const std::optional<QString> read = readField(field);
    FUZZ_CHECK(read && (*read == text || *read == u'\'' + text));
    toGbk(field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    check(text, CsvField(text));
    const QString customer = EscapeCustomerField(text);
    FUZZ_CHECK(!customer.contains(u'\n') && !customer.contains(u','));
    check(customer, CsvField(customer));
    SummaryStatus(text);
    SummaryLabel(text);
    return 0;
}
