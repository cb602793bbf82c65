/*
 * Turns the pie and line chart XML files into PieChartData and LineChartData. Each parser walks
 * the start elements with QXmlStreamReader, ignores elements it does not know and fills the
 * structure as it goes, clamping every whole number to the limits in ChartData.h. The result is
 * refused on an XML error, a missing root element or any list longer than kLargestChartList. The
 * file readers pass on only bytes ReadLimitedFile accepted, so an oversized or irregular file
 * parses as empty and gives nullopt.
 */
#include "reports/ChartData.h"

#include "common/FileBytes.h"
#include "common/Numbers.h"
#include "reports/ChartColour.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace {

// Holds a number between 0 and the limit: "-5" gives 0, and a font size of "999" gives 200.
int bounded(const QString& text, int largest) { return std::clamp(textToInt(text), 0, largest); }

bool tooLong(qsizetype size) { return size > kLargestChartList; }

// The list lengths are checked after the whole file is parsed, with the file size limit bounding
// how long the lists can grow.
bool tooLong(const PieChartData& chart)
{
    if (tooLong(chart.pies.size()))
        return true;
    for (const PieChartData::Pie& pie : chart.pies) {
        for (const qsizetype size : {pie.values.size(), pie.names.size(), pie.colours.size(), pie.showNames.size(),
                                     pie.open.size()})
            if (tooLong(size))
                return true;
    }
    return false;
}

bool tooLong(const LineChartData& chart)
{
    if (tooLong(chart.paragraphs.size()) || tooLong(chart.series.size()) || tooLong(chart.periods.size()))
        return true;
    for (const LineChartData::Period& period : chart.periods)
        if (tooLong(period.values.size()))
            return true;
    return false;
}

// Only a part that is exactly "true" after trimming counts: "true, TRUE,,false" gives true, false,
// false, false. Empty text gives an empty list, not a single false.
QList<bool> flagList(const QString& text)
{
    QList<bool> flags;
    if (!text.isEmpty()) {
        for (const QString& part : text.split(u','))
            flags.append(part.trimmed() == u"true");
    }
    return flags;
}

// Empty text gives no entries instead of one empty string; the parts are not trimmed.
QStringList textList(const QString& text) { return text.isEmpty() ? QStringList() : text.split(u','); }

// Title text, x, y, size, bold, colour: the title itself may hold commas.
void readTitle(PieChartData::Pie& pie, const QString& text)
{
    // Fields come off the end, so commas inside the title stay: "A,B,10,20,16,true,0x000000" gives
    // title "A,B", size 16, bold. With fewer than six parts, the whole text is the title and the
    // defaults stay.
    QStringList parts = text.split(u',');
    if (parts.size() < 6) {
        pie.title = text;
        return;
    }
    pie.titleColour = ParseChartColour(parts.takeLast());
    pie.titleBold = parts.takeLast().trimmed() == u"true";
    // 0, including a size that clamps to 0, leaves the view its own default size.
    pie.titleSize = bounded(parts.takeLast(), kLargestChartFontSize);
    parts.removeLast(); // y
    parts.removeLast(); // x
    pie.title = parts.join(u',');
}

void readPieElement(PieChartData::Pie& pie, const QStringView name, const QString& text)
{
    if (name == u"pie_title") {
        readTitle(pie, text);
    } else if (name == u"pie_num") {
        for (const QString& value : textList(text))
            pie.values.append(textToNumber(value));
    } else if (name == u"pie_name") {
        pie.names = textList(text);
    } else if (name == u"pie_color") {
        for (const QString& colour : textList(text))
            pie.colours.append(ParseChartColour(colour));
    } else if (name == u"pie_showtitle") {
        pie.showNames = flagList(text);
    } else if (name == u"pie_defaultsate") {
        pie.open = flagList(text);
    } else if (name == u"pie_showorder") {
        pie.showLegend = text.trimmed() == u"true";
    } else if (name == u"pie_orderfontcolor") {
        pie.legendColour = ParseChartColour(text);
    } else if (name == u"pie_fontcolor") {
        pie.labelColour = ParseChartColour(text);
    } else if (name == u"pie_percentshow") {
        pie.percentMode = text.trimmed();
    }
}

// A missing attribute gives an empty string.
QString attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

void readLineElement(QXmlStreamReader& xml, LineChartData& chart)
{
    const QStringView name = xml.name();
    if (name == u"chartarea") {
        chart.background = ParseChartColour(attribute(xml, "backColor1"));
    } else if (name == u"yaxis") {
        chart.tagSize = bounded(attribute(xml, "tagSize"), kLargestChartFontSize);
        chart.tagColour = ParseChartColour(attribute(xml, "tagColor"));
        chart.yMin = textToNumber(attribute(xml, "min"));
        chart.yMax = textToNumber(attribute(xml, "max"));
        chart.intervals = bounded(attribute(xml, "intervals"), kLargestChartIntervals);
        chart.decimals = bounded(attribute(xml, "decimals"), kLargestChartDecimals);
    } else if (name == u"gridlines") {
        chart.gridColour = ParseChartColour(attribute(xml, "color"));
    } else if (name == u"legends") {
        chart.legendVisible = attribute(xml, "visible") == u"true";
        chart.legendTextSize = bounded(attribute(xml, "textSize"), kLargestChartFontSize);
        chart.legendTextColour = ParseChartColour(attribute(xml, "textColor"));
    } else if (name == u"points") {
        chart.pointRadius = bounded(attribute(xml, "radius"), kLargestChartStroke);
    } else if (name == u"paragraph") {
        chart.paragraphs.append({attribute(xml, "text"), attribute(xml, "align"), attribute(xml, "bold") == u"true",
                                 ParseChartColour(attribute(xml, "color")),
                                 bounded(attribute(xml, "size"), kLargestChartFontSize)});
    } else if (name == u"serie") {
        chart.series.append({attribute(xml, "name"), ParseChartColour(attribute(xml, "lineColor")),
                             bounded(attribute(xml, "thick"), kLargestChartStroke),
                             ParseChartColour(attribute(xml, "pointInteriorColor"))});
    } else if (name == u"period") {
        // A period starts with no values; the v elements after it fill it in.
        chart.periods.append(LineChartData::Period{attribute(xml, "name"), {}});
    } else if (name == u"v" && !chart.periods.isEmpty()) {
        // The order of the v elements matters: the view draws the period's n-th value on the n-th
        // series.
        chart.periods.back().values.append(textToNumber(xml.readElementText()));
    }
}

} // namespace

std::optional<PieChartData> ParsePieChart(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QXmlStreamReader xml(bytes);
    PieChartData chart;
    bool root = false;
    while (!xml.atEnd()) {
        // Only start elements are acted on; end elements, text and document markers are skipped.
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == u"drawpie") {
            root = true;
            chart.background = ParseChartColour(attribute(xml, "bgcolor"));
        } else if (name == u"pie") {
            // Each pie element starts a new pie; pie_ elements that come before the first pie are
            // dropped.
            chart.pies.append(PieChartData::Pie{});
        } else if (name.startsWith(u"pie_") && !chart.pies.isEmpty()) {
            // The name is copied first, because readElementText moves the reader on and the view
            // that name() returned is then no longer valid.
            const QString element = name.toString();
            // readElementText reads on to the element's end; a pie_ element holding child elements
            // makes the reader report an error, and the chart is then refused.
            readPieElement(chart.pies.back(), element, xml.readElementText());
        }
    }
    // hasError also catches a file that stops before its elements are closed.
    if (xml.hasError() || !root || tooLong(chart))
        return std::nullopt;
    return chart;
}

std::optional<LineChartData> ParseLineChart(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QXmlStreamReader xml(bytes);
    LineChartData chart;
    bool root = false;
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        // Every element but the root goes to readLineElement, wherever it stands in the file.
        if (xml.name() == u"lineChart")
            root = true;
        else
            readLineElement(xml, chart);
    }
    if (xml.hasError() || !root || tooLong(chart))
        return std::nullopt;
    return chart;
}

namespace {

// The bytes of a chart file; empty unless it is a regular file within the limit.
QByteArray chartFileBytes(const QString& path)
{
    LimitedFile file = ReadLimitedFile(path, kLargestChartFileBytes);
    // Any status other than Read gives empty bytes, which both parsers turn into nullopt.
    return file.status == LimitedFile::Status::Read ? std::move(file.bytes) : QByteArray();
}

} // namespace

std::optional<PieChartData> ReadPieChartFile(const QString& path) { return ParsePieChart(chartFileBytes(path)); }

std::optional<LineChartData> ReadLineChartFile(const QString& path) { return ParseLineChart(chartFileBytes(path)); }
