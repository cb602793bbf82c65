/*
 * Builds the line chart file as XML text, piece by piece. Setup renders the config lines from a
 * LineChartLayout and empties the paragraph, serie, period and value parts. AddParagraph and
 * AddSerie append element lines, SetPeriods fixes the period labels, and AddValues adds one value
 * to each period. Bytes joins the parts into the lineChart document behind a UTF-8 byte order
 * mark, and Save writes it to the chart file path. Setup must come first because it clears earlier
 * additions, and SetPeriods must come before AddValues, which fills only periods already set and
 * is reset by SetPeriods.
 */
#include "reports/LineChartBuilder.h"

#include "common/Numbers.h"
#include "reports/ChartFiles.h"

#include <QDir>
#include <cmath>

namespace {

// Every line of the file ends in CR LF.
const QString kEol = QStringLiteral("\r\n");

// name="value" pairs, one blank apart.
QString attributes(const QList<std::pair<const char*, QString>>& pairs)
{
    QStringList parts;
    // Values are inserted as given; callers pass text that may hold quotes or markup through
    // EscapeChartText.
    for (const auto& [name, value] : pairs)
        parts.append(QLatin1String(name) + QStringLiteral("=\"") + value + u'"');
    return parts.join(u' ');
}

QString elementLine(const char* name, const QList<std::pair<const char*, QString>>& pairs)
{
    // For example, elementLine("points", {{"radius", "3"}}) gives <points radius="3" /> followed
    // by CR LF.
    return u'<' + QLatin1String(name) + u' ' + attributes(pairs) + QStringLiteral(" />") + kEol;
}

QString configLine(const char* name, const QList<std::pair<const char*, QString>>& pairs)
{
    // Two tabs place these lines inside the tab-indented config element.
    return QStringLiteral("\t\t") + elementLine(name, pairs);
}

QString n(double value) { return numberToText(value); }

} // namespace

LineChartLayout LineChartLayout::Standard(double axisTop)
{
    LineChartLayout layout;
    // Every other field keeps its default from the struct.
    layout.yMax = axisTop;
    return layout;
}

void LineChartBuilder::Setup(const LineChartLayout& l)
{
    const QString border = QStringLiteral("0xbdbdbd");
    const QString tagColour = QStringLiteral("0x587b8c");
    m_config = configLine("chartarea", {{"x", n(l.areaX)}, {"y", n(l.areaY)}, {"width", n(l.areaWidth)},
                                        {"height", n(l.areaHeight)}, {"backColor1", QStringLiteral("0xfafafa")},
                                        {"backColor2", QStringLiteral("0xf1f1f1")}, {"xMargin", n(l.xMargin)},
                                        {"borderColor", border}, {"borderThick", QStringLiteral("2")},
                                        {"borderAlpha", QStringLiteral("1")}})
        + configLine("yaxis", {{"tagSize", n(l.tagSize)}, {"tagColor", tagColour}, {"tagMargin", n(l.yTagMargin)},
                               {"min", n(l.yMin)}, {"max", n(l.yMax)}, {"intervals", n(l.intervals)},
                               {"decimals", QStringLiteral("1")}})
        + configLine("xaxis", {{"tagSize", n(l.tagSize)}, {"tagColor", tagColour}, {"tagMargin", n(l.xTagMargin)}})
        + configLine("gridlines", {{"thick", n(l.gridThick)}, {"color", QStringLiteral("12632256")},
                                   {"alpha", QStringLiteral("0.8")}})
        + configLine("legends", {{"visible", QStringLiteral("true")}, {"x", n(l.legendX)}, {"y", n(l.legendY)},
                                 {"width", n(l.legendWidth)}, {"square", QStringLiteral("10")},
                                 {"textSize", n(l.legendTextSize)}, {"textColor", QStringLiteral("0x5e7086")},
                                 {"backColor", QStringLiteral("0xFFFFFF")}, {"backAlpha", QStringLiteral("1")},
                                 {"borderColor", border}, {"borderThick", QStringLiteral("1")},
                                 {"borderAlpha", QStringLiteral("1")},
                                 {"legendBackColor", QStringLiteral("0xf2f2f2")}})
        + configLine("points", {{"radius", n(l.pointRadius)}})
        + configLine("tooltip", {{"size", n(l.tooltipSize)}, {"xmargin", QStringLiteral("2")},
                                 {"ymargin", QStringLiteral("0")}})
        + configLine("animation", {{"openTime", QStringLiteral("0.5")}, {"moveTime", QStringLiteral("0.5")},
                                   {"synchronized", QStringLiteral("true")}});
    // Setup restarts the file, so anything added before it is dropped.
    m_paragraphs.clear();
    m_series.clear();
    m_periods.clear();
    m_values.clear();
}

void LineChartBuilder::AddParagraph(ParagraphAlign align, bool bold, std::optional<ChartColourValue> colour,
                                    int size, int x, int y, int width, const QString& text)
{
    // Any align other than Centre or Right becomes "left".
    const QString alignText = align == ParagraphAlign::Centre ? QStringLiteral("center")
        : align == ParagraphAlign::Right                      ? QStringLiteral("right")
                                                              : QStringLiteral("left");
    // Without a colour the paragraph is written in 0x000066; of these attributes, only the text is
    // escaped.
    m_paragraphs += elementLine("paragraph", {{"align", alignText},
                                              {"bold", bold ? QStringLiteral("true") : QStringLiteral("false")},
                                              {"color", colour ? ChartColour(*colour) : QStringLiteral("0x000066")},
                                              {"size", n(size)}, {"x", n(x)}, {"y", n(y)}, {"width", n(width)},
                                              {"text", EscapeChartText(text)}});
}

void LineChartBuilder::AddSerie(ChartColourValue lineColour, int thickness, ChartColourValue pointColour,
                                const QString& name)
{
    const QString line = ChartColour(lineColour);
    const QString point = ChartColour(pointColour);
    // The line colour is also used for the point border and the tooltip background, and the point
    // colour for the tooltip text.
    m_series += elementLine("serie", {{"lineColor", line}, {"thick", n(thickness)}, {"pointInteriorColor", point},
                                      {"pointBorderColor", line}, {"tooltipBackColor", line},
                                      {"tooltipTextColor", point}, {"name", EscapeChartText(name)}});
}

void LineChartBuilder::SetPeriods(const QStringList& labels)
{
    m_periods = labels;
    // One empty value list per label, replacing any values added before.
    m_values = QList<QStringList>(labels.size());
}

void LineChartBuilder::AddValues(const QStringList& values)
{
    // Each period takes the value at its index or "0": with three periods, {"5"} adds 5, 0 and 0,
    // and entries beyond the periods are dropped.
    for (qsizetype i = 0; i < m_periods.size(); ++i)
        m_values[i].append(i < values.size() ? values[i] : QStringLiteral("0"));
}

QByteArray LineChartBuilder::Bytes() const
{
    QString periods;
    for (qsizetype i = 0; i < m_periods.size(); ++i) {
        // Each period becomes a period element named by its escaped label, with all its values as
        // v elements on one line.
        periods += QStringLiteral("<period name=\"") + EscapeChartText(m_periods[i]) + QStringLiteral("\">") + kEol;
        for (const QString& value : m_values[i])
            periods += QStringLiteral("<v>") + EscapeChartText(value) + QStringLiteral("</v>");
        periods += kEol + QStringLiteral("</period>") + kEol;
    }
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + kEol;
    text += QStringLiteral("<lineChart>") + kEol;
    text += QStringLiteral("\t<config>") + kEol + m_config + QStringLiteral("\t</config>") + kEol;
    text += QStringLiteral("\t<texts>") + kEol + m_paragraphs + kEol + QStringLiteral("\t</texts>") + kEol;
    text += QStringLiteral("\t<series>") + kEol + m_series + kEol + QStringLiteral("\t</series>") + kEol;
    text += QStringLiteral("\t<periods>") + kEol + periods + kEol + QStringLiteral("\t\t</periods>") + kEol;
    text += QStringLiteral("</lineChart>");
    // kUtf8Bom is placed before the UTF-8 encoded text.
    return QByteArray(kUtf8Bom) + text.toUtf8();
}

bool LineChartBuilder::Save(const QString& directory) const
{
    // A missing directory returns false before any bytes are built or written.
    if (!QDir(directory).exists())
        return false;
    return WriteChartFile(LineChartFilePath(directory), Bytes());
}

double AxisTop(double maximum)
{
    // The maximum in hundreds; a fractional part above 1e-7 means it is not a whole hundred.
    const double a = maximum / 100;
    // For example, 250 gives 2.5 and is rounded up to 300; 300 gives 3.0 and stays 300; 0 stays 0.
    if (a - std::trunc(a) > 1e-7)
        return (std::trunc(a) + 1) * 100;
    return maximum;
}

double RaiseMaximum(double maximum, double amount, int count)
{
    // The amount is truncated, so 250.5 raises the maximum to 250, and a later 250.3 is still
    // higher and gives 250 again.
    if (amount - maximum > 1e-7)
        return std::trunc(amount);
    // Reached only when the amount did not win: with a maximum of 100, amount 150 and count 200
    // give 150, because the count is never compared.
    if (count > maximum)
        return count;
    return maximum;
}
