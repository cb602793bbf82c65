/*
 * Builds the pie chart data file as UTF-8 XML text with a leading byte order mark and writes it
 * through the shared chart file helpers. PieChartBytes writes a drawpie root that carries the
 * background colour, then calls pieText for the first and then the second pie in the settings.
 * pieText turns one PieSettings, together with the chart-wide colours and percent mode, into child
 * elements, each with an XML comment line before it. The helpers flags, colours and joined render
 * lists as comma-separated text.
 */
#include "reports/PieChartFile.h"

#include "reports/ChartFiles.h"

namespace {

// Every line of the file ends with this pair, comment lines included; only the closing drawpie tag
// is written without it.
const QString kEol = QStringLiteral("\r\n");

QString joined(const QStringList& parts) { return parts.join(u','); }

// Each bool becomes true or false, so {true, false} gives "true,false"; an empty list gives an
// empty string.
QString flags(const QList<bool>& list)
{
    QStringList parts;
    for (const bool flag : list)
        parts.append(flag ? QStringLiteral("true") : QStringLiteral("false"));
    return joined(parts);
}

QString colours(const QList<ChartColourValue>& list)
{
    QStringList parts;
    for (const ChartColourValue colour : list)
        parts.append(ChartColour(colour));
    return joined(parts);
}

// Only the three known modes pass through unchanged. Any other text, the empty string included,
// becomes none, and pieText then also sets the guide line length to 0.
QString percentShow(const QString& mode)
{
    if (mode == u"all" || mode == u"num" || mode == u"font")
        return mode;
    return QStringLiteral("none");
}

// One pie: its child elements, each after a line that explains it.
QString pieText(const PieSettings& pie, int index, const PieChartSettings& chart)
{
    QString out = QStringLiteral("\t<pie>") + kEol;
    // Appends one comment line and one element line, both indented by two tabs. The value goes in
    // as given, so callers escape free text such as the title and the sector names themselves.
    const auto element = [&out](const char* comment, const char* name, const QString& value) {
        out += QStringLiteral("\t\t<!-- ") + QString::fromUtf8(comment) + QStringLiteral(" -->") + kEol;
        out += QStringLiteral("\t\t<") + QLatin1String(name) + u'>' + value + QStringLiteral("</")
            + QLatin1String(name) + u'>' + kEol;
    };
    QStringList values;
    // Values, names, colours and the two flag lists are each joined on their own; nothing here
    // checks that they have the same length.
    for (const qint64 value : pie.values)
        values.append(QString::number(value));
    QStringList names;
    for (const QString& name : pie.names)
        names.append(EscapeChartText(name));
    const bool shown = percentShow(chart.percentMode) != u"none";

    // The pies differ by index in three places: the name, the drawing depth (1 for index 0, 2 for
    // index 1) and the vertical legend flag, which is false only for index 0.
    element("饼图名称", "pie_mcname", index == 0 ? QStringLiteral("amu") : QStringLiteral("kiss"));
    element("绘制层次", "pie_depth", QString::number(index + 1));
    element("标题：文字,x,y,字号,粗体,颜色", "pie_title",
            joined({EscapeChartText(pie.title), QString::number(pie.titleX), QString::number(pie.titleY),
                    QString::number(pie.titleSize),
                    pie.titleBold ? QStringLiteral("true") : QStringLiteral("false"),
                    ChartColour(pie.titleColour)}));
    element("图例动作", "pie_action", QStringLiteral("onRelease,onRollOver,onRollOut"));
    element("扇区数值", "pie_num", joined(values));
    element("扇区名称", "pie_name", joined(names));
    element("扇区颜色", "pie_color", colours(pie.colours));
    element("是否显示扇区名称", "pie_showtitle", flags(pie.showNames));
    element("扇区是否默认拉出", "pie_defaultsate", flags(pie.open));
    element("侧面暗度", "pie_dark", QStringLiteral("1.43"));
    element("圆心x", "pie_x0", QString::number(pie.centreX));
    element("圆心y", "pie_y0", QString::number(pie.centreY));
    element("长轴", "pie_z", QString::number(pie.longAxis));
    element("短轴", "pie_d", QString::number(pie.shortAxis));
    element("环宽", "pie_w", QString::number(pie.ringWidth));
    element("厚度", "pie_h", QString::number(pie.height));
    element("扇区拉出距离", "pie_move", QStringLiteral("15"));
    element("点击后透明度", "pie_clickalpha", QStringLiteral("100"));
    element("默认透明度", "pie_defaultalpha", QStringLiteral("50"));
    element("是否显示竖排图例", "pie_showorder", index == 0 ? QStringLiteral("false") : QStringLiteral("true"));
    element("图例x", "pie_orderx", QString::number(pie.legendX));
    element("图例y", "pie_ordery", QString::number(pie.legendY));
    element("图例行距", "pie_orderxy", QStringLiteral("6"));
    element("图例文字颜色", "pie_orderfontcolor", ChartColour(chart.legendTextColour));
    element("指示线颜色", "pie_linecolor", ChartColour(chart.sectorTextColour));
    element("指示线透明度", "pie_linealpha", QStringLiteral("100"));
    // The guide line length is 20 when sector numbers are shown and 0 when percentShow yields
    // none.
    element("指示线长度", "pie_linewidth", shown ? QStringLiteral("20") : QStringLiteral("0"));
    element("扇区文字颜色", "pie_fontcolor", ChartColour(chart.sectorTextColour));
    element("数值显示方式", "pie_percentshow", percentShow(chart.percentMode));
    out += QStringLiteral("\t</pie>") + kEol;
    return out;
}

} // namespace

QByteArray PieChartBytes(const PieChartSettings& settings)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + kEol;
    text += QStringLiteral("<!-- 饼图数据：两个饼图，每个元素前一行说明其含义 -->") + kEol;
    text += QStringLiteral("<drawpie bgcolor=\"") + ChartColour(settings.background)
        + QStringLiteral("\" bgimg=\"none\">") + kEol;
    // Both entries of the fixed two-element array are written, in order.
    text += pieText(settings.pies[0], 0, settings);
    text += pieText(settings.pies[1], 1, settings);
    text += QStringLiteral("</drawpie>");
    // The byte order mark from kUtf8Bom goes before the UTF-8 bytes of the text.
    return QByteArray(kUtf8Bom) + text.toUtf8();
}

bool WritePieChart(const PieChartSettings& settings, const QString& directory)
{
    // The path is derived from the directory by PieChartFilePath, and the bool is whatever
    // WriteChartFile returns.
    return WriteChartFile(PieChartFilePath(directory), PieChartBytes(settings));
}

QList<ChartColourValue> PieColourTable()
{
    return {ColourFromRgb(0xFE0708), ColourFromRgb(0x0EED0C), ColourFromRgb(0x2E49F1),
            ColourFromRgb(0xEEFF0B), ColourFromRgb(0xEE0FF0), ColourFromRgb(0x3E9BF6),
            ColourFromRgb(0x4E0FFF), ColourFromRgb(0x0E6CFB), ColourFromRgb(0xFF8000),
            ColourFromRgb(0x9EEF7C), ColourFromRgb(0xEE0F47), ColourFromRgb(0xFF80C0)};
}
