/*
 * Tests the chart files the reports write and read. The year, quarter and month income reports are
 * compared byte for byte with golden files kept beside this source. The pie and line chart
 * writers, their parsers, the colour conversions, the axis helpers and the file write and read
 * routines are checked on small inputs. golden reads the stored file, after overwriting it first
 * when asked. elementText picks one element's text out of written bytes, so single fields can be
 * checked without a parser.
 */
#include "common/FileBytes.h"
#include "reports/ChartData.h"
#include "reports/ChartFiles.h"
#include "reports/IncomeReports.h"
#include "reports/LineChartBuilder.h"
#include "reports/PieChartFile.h"
#include "reports/ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// The golden file's bytes. With MAROVELL_UPDATE_GOLDEN set, the actual bytes
// are written as the new golden file first (review them before committing).
QByteArray golden(const QString& name, const QByteArray& actual)
{
    // The folder comes from this source file's own path, so the golden files are found in a golden
    // subfolder next to it whatever the working directory is.
    const QString path = QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(QStringLiteral("golden/") + name);
    // When the variable is set, the stored bytes become the actual ones before the read, so every
    // golden comparison in that run passes and only the rewritten files show a change.
    if (!qEnvironmentVariableIsEmpty("MAROVELL_UPDATE_GOLDEN"))
        WriteChartFile(path, actual);
    return ReadFileBytes(path);
}

// The text of the one element of the file, the first of its name.
QString elementText(const QByteArray& bytes, const QString& name)
{
    const QString text = QString::fromUtf8(bytes);
    // Only a bare opening tag matches; a tag with attributes, or a self-closing one, is not found
    // and gives the missing text.
    const qsizetype start = text.indexOf(u'<' + name + u'>');
    // The closing tag is searched from the opening one on, so a closing tag that comes earlier in
    // the text is not taken.
    const qsizetype end = text.indexOf(QStringLiteral("</") + name + u'>', start);
    if (start < 0 || end < 0)
        return QStringLiteral("(missing)");
    // Skips '<', the name and '>': for "<a>xy</a>" with name a, start 0 and end 5 give mid(3, 2),
    // which is "xy".
    return text.mid(start + name.size() + 2, end - start - name.size() - 2);
}

// Each test gets the fixture's fresh order table and store.
class ChartFilesTest : public ReportFixture {};

TEST_F(ChartFilesTest, YearPiePairMatchesTheGoldenFile)
{
    addOrder("2016-01-05 10:00:00", 10);
    addOrder("2016-01-20 12:30:00", 25);
    addOrder("2016-03-01 09:00:00", 1234);
    addOrder("2016-05-03 09:30:05", 18);
    addOrder("2016-05-04 11:00:00", 7);
    addOrder("2016-08-08 08:08:08", 300);
    addOrder("2016-12-31 23:59:59", 45);
    // The 2015 order is outside the year. The rest sum by month to January 10 + 25 = 35 and May 18
    // + 7 = 25, the others being single orders, and the pie_num check expects them in calendar
    // order.
    addOrder("2015-12-31 23:00:00", 99);
    const IncomeReport report = BuildYearIncome(store, "2016");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.chartBytes, golden("year-pie.xml", report.chartBytes));
    // Five values and names, twelve colours and flags.
    EXPECT_EQ(elementText(report.chartBytes, "pie_num"), "35,1234,25,300,45");
    EXPECT_EQ(elementText(report.chartBytes, "pie_name"), "01月,03月,05月,08月,12月");
    // Colours and flags cover all twelve months even though only five have values; twelve entries
    // have eleven commas.
    EXPECT_EQ(elementText(report.chartBytes, "pie_color").count(u','), 11);
    EXPECT_EQ(elementText(report.chartBytes, "pie_defaultsate").count(u"true"), 12);
}

TEST_F(ChartFilesTest, QuarterPiePairMatchesTheGoldenFile)
{
    // Quarter 2 is April to June: the March 31 and July 1 orders bracket it and must be left out,
    // which leaves May's 18 and June's 40 + 2.
    addOrder("2016-03-31 23:00:00", 1000);
    addOrder("2016-05-03 09:30:05", 18);
    addOrder("2016-06-30 20:00:00", 40);
    addOrder("2016-06-01 08:00:00", 2);
    addOrder("2016-07-01 00:00:01", 500);
    const IncomeReport report = BuildQuarterIncome(store, "2016", "2");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.chartBytes, golden("quarter-pie.xml", report.chartBytes));
}

TEST_F(ChartFilesTest, MonthLineChartMatchesTheGoldenFile)
{
    // Two orders fall on May 3, so that day sums two orders.
    addOrder("2016-05-03 09:30:05", 18);
    addOrder("2016-05-03 19:00:00", 260);
    addOrder("2016-05-07 12:00:00", 33);
    addOrder("2016-05-31 23:59:59", 5);
    const IncomeReport report = BuildMonthIncome(store, "2016", "5");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.chartBytes, golden("month-line.xml", report.chartBytes));
}

TEST(ChartColourTest, WritesRedGreenBlueAsUpperCaseHex)
{
    // ChartColour takes red from the low byte and blue from the third and writes 0xRRGGBB, so 255
    // is pure red and 0xC06000 becomes 0x0060C0.
    EXPECT_EQ(ChartColour(255), "0xFF0000");
    EXPECT_EQ(ChartColour(0xC06000), "0x0060C0");
    // The top byte is ignored.
    EXPECT_EQ(ChartColour(0xFF000000u | 0x00FF00u), "0x00FF00");
    // ColourFromRgb maps 0xRRGGBB into the form ChartColour reads, so the round trip gives back
    // the same text.
    EXPECT_EQ(ChartColour(ColourFromRgb(0xFE0708)), "0xFE0708");
    EXPECT_EQ(ParseChartColour("0x0060C0"), QColor(0x00, 0x60, 0xC0));
    // A plain decimal is read as the integer form: 12632256 is 0xC0C0C0, which reads the same in
    // either byte order.
    EXPECT_EQ(ParseChartColour("12632256"), QColor(0xC0, 0xC0, 0xC0));
    // Text that is neither hex nor decimal gives an invalid colour.
    EXPECT_FALSE(ParseChartColour("red").isValid());
}

TEST(PieChartFileTest, PercentModeSetsTheLineLength)
{
    const struct {
        const char* mode;
        const char* written;
        const char* lineWidth;
    } cases[] = {{"num", "num", "20"}, {"all", "all", "20"}, {"font", "font", "20"}, {"pct", "none", "0"}, {"", "none", "0"}};
    for (const auto& c : cases) {
        // Fresh settings for each case keep one mode from carrying into the next.
        PieChartSettings settings;
        settings.percentMode = c.mode;
        const QByteArray bytes = PieChartBytes(settings);
        EXPECT_EQ(elementText(bytes, "pie_percentshow"), c.written) << c.mode;
        EXPECT_EQ(elementText(bytes, "pie_linewidth"), c.lineWidth) << c.mode;
        // An empty list gives an empty element.
        EXPECT_EQ(elementText(bytes, "pie_num"), "");
    }
}

TEST(LineChartBuilderTest, EveryPeriodGetsOneValuePerCallMissingOnesZero)
{
    LineChartBuilder builder;
    builder.Setup(LineChartLayout::Standard(300));
    builder.SetPeriods({"03日", "07日"});
    // Each AddValues call adds one <v> to every period, taking its entries by period position, so
    // the third entry 99 has no period and is dropped.
    builder.AddValues({"1.5", "2", "99"});
    // A shorter call pads the later periods with 0, and the empty call gives 0 to both.
    builder.AddValues({"4"});
    builder.AddValues({});
    const QString text = QString::fromUtf8(builder.Bytes());
    EXPECT_TRUE(text.contains("<period name=\"03日\">\r\n<v>1.5</v><v>4</v><v>0</v>\r\n</period>\r\n"));
    EXPECT_TRUE(text.contains("<period name=\"07日\">\r\n<v>2</v><v>0</v><v>0</v>\r\n</period>\r\n"));
    EXPECT_FALSE(text.contains("99"));
    // Empty blocks leave two line breaks between their tags.
    EXPECT_TRUE(text.contains("\t<texts>\r\n\r\n\t</texts>\r\n\t<series>\r\n\r\n\t</series>"));
    // The file ends right after the closing root tag, with no line break after it.
    EXPECT_TRUE(text.endsWith("\r\n\r\n\t\t</periods>\r\n</lineChart>"));
}

TEST(LineChartBuilderTest, InsertedTextsAreEscapedAndReadBack)
{
    // Holds each character XML must escape in text or attributes, plus non-ASCII text.
    const QString name = QStringLiteral("A&B <大> \"x\"");
    LineChartBuilder builder;
    builder.Setup(LineChartLayout::Standard(100));
    builder.AddParagraph(ParagraphAlign::Centre, true, std::nullopt, 16, 45, 10, 500, name);
    builder.AddSerie(255, 2, 0, name);
    builder.SetPeriods({name});
    // Parsing the builder's own bytes shows that escaping and reading back agree for the paragraph
    // text, the serie name and the period name.
    const auto chart = ParseLineChart(builder.Bytes());
    ASSERT_TRUE(chart.has_value());
    ASSERT_EQ(chart->paragraphs.size(), 1);
    EXPECT_EQ(chart->paragraphs[0].text, name);
    EXPECT_EQ(chart->series[0].name, name);
    EXPECT_EQ(chart->periods[0].name, name);

    PieChartSettings pie;
    pie.pies[0].title = name;
    pie.pies[0].names = {name};
    pie.pies[0].values = {3};
    // The pie writer is checked the same way for its title and slice names.
    const auto pies = ParsePieChart(PieChartBytes(pie));
    ASSERT_TRUE(pies.has_value());
    EXPECT_EQ(pies->pies[0].title, name);
    EXPECT_EQ(pies->pies[0].names, QStringList{name});
}

TEST(ChartDataTest, AForeignFileIsHeldWithinWhatTheViewCanDraw)
{
    // Every number in this file lies outside the range the view can draw.
    const auto line = ParseLineChart(
        "<lineChart><yaxis tagSize=\"99999999999\" intervals=\"2147483647\" decimals=\"1e9\" />"
        "<legends textSize=\"-5\" /><points radius=\"2147483647\" />"
        "<paragraph size=\"1e300\" text=\"t\" /><serie thick=\"-2147483648\" name=\"s\" /></lineChart>");
    ASSERT_TRUE(line.has_value());
    // Values that are too large, 1e9 decimals and a 1e300 font size included, are cut to the
    // kLargestChart limits; a negative size or thickness becomes 0.
    EXPECT_EQ(line->tagSize, kLargestChartFontSize);
    EXPECT_EQ(line->intervals, kLargestChartIntervals);
    EXPECT_EQ(line->decimals, kLargestChartDecimals);
    EXPECT_EQ(line->legendTextSize, 0);
    EXPECT_EQ(line->pointRadius, kLargestChartStroke);
    EXPECT_EQ(line->paragraphs[0].size, kLargestChartFontSize);
    EXPECT_EQ(line->series[0].thickness, 0);

    const auto pie = ParsePieChart("<drawpie><pie><pie_title>a,b,0,0,2147483647,true,0xFF0000</pie_title></pie></drawpie>");
    ASSERT_TRUE(pie.has_value());
    // The title keeps its comma, so the settings after it are split off from the end of the list;
    // the oversized title size is cut to the font limit.
    EXPECT_EQ(pie->pies[0].title, QStringLiteral("a,b"));
    EXPECT_EQ(pie->pies[0].titleSize, kLargestChartFontSize);

    // Longer lists than any the program writes refuse the file.
    const QByteArray values = "1" + QByteArray(",1").repeated(kLargestChartList - 1);
    EXPECT_TRUE(ParsePieChart("<drawpie><pie><pie_num>" + values + "</pie_num></pie></drawpie>").has_value());
    // One entry more, or one period over the limit in a line chart, and the whole parse fails.
    EXPECT_FALSE(ParsePieChart("<drawpie><pie><pie_num>" + values + ",1</pie_num></pie></drawpie>").has_value());
    EXPECT_FALSE(ParseLineChart("<lineChart>" + QByteArray("<period name=\"x\"/>").repeated(kLargestChartList + 1)
                                + "</lineChart>")
                     .has_value());
}

TEST(LineChartBuilderTest, AxisTopAndRunningMaximum)
{
    const struct {
        double maximum;
        double top;
    } tops[] = {{0, 0}, {35, 100}, {100, 100}, {100.5, 200}, {1234, 1300}, {3, 100}};
    for (const auto& c : tops)
        EXPECT_DOUBLE_EQ(AxisTop(c.maximum), c.top) << c.maximum;

    // An amount above the maximum replaces it truncated; otherwise a larger count does.
    EXPECT_DOUBLE_EQ(RaiseMaximum(0, 12.9, 3), 12);
    // An amount at or below the maximum leaves the choice to the count: 20 beats 12.
    EXPECT_DOUBLE_EQ(RaiseMaximum(12, 5, 20), 20);
    // 20.00000001 counts as above 20 but truncates back to 20.
    EXPECT_DOUBLE_EQ(RaiseMaximum(20, 20.00000001, 1), 20);
    EXPECT_DOUBLE_EQ(RaiseMaximum(20, 3, 4), 20);
}

TEST(LineChartBuilderTest, SaveCreatesTheXmlFolderAndNeedsAnExistingDirectory)
{
    QTemporaryDir dir;
    LineChartBuilder builder;
    builder.Setup(LineChartLayout::Standard(100));
    // Save writes into an xml subfolder that it creates under the given folder.
    ASSERT_TRUE(builder.Save(dir.path()));
    EXPECT_EQ(ReadFileBytes(dir.filePath("xml/line-chart.xml")), builder.Bytes());
    // A missing base folder makes Save fail without creating it, so only the xml level is ever
    // made.
    EXPECT_FALSE(builder.Save(dir.filePath("missing")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST(WriteChartFileTest, ReplacesAPlantedLinkInsteadOfWritingThroughIt)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    const QString chart = dir.filePath("piedata.xml");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // Before the write, the chart path is a symbolic link to another file.
    ASSERT_TRUE(QFile::link(victim, chart));
    ASSERT_TRUE(WriteChartFile(chart, "chart"));
    // WriteChartFile replaces the link with a regular file, so the file the link pointed to keeps
    // its bytes.
    EXPECT_EQ(ReadFileBytes(victim), "keep me");
    EXPECT_FALSE(QFileInfo(chart).isSymLink());
    EXPECT_EQ(ReadFileBytes(chart), "chart");
    // An empty chart is a zero-byte file.
    ASSERT_TRUE(WriteChartFile(chart, QByteArray()));
    EXPECT_EQ(QFileInfo(chart).size(), 0);
}

} // namespace

TEST(ReadChartFileTest, ReadsOnlyARegularFileUpToTheLimit)
{
    QTemporaryDir dir;
    // Every file goes into the temporary folder.
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // A file of exactly `size` bytes: the chart padded with blanks after its root.
    const auto padded = [&](const char* name, const QByteArray& chart, qint64 size) {
        // Blanks after the root keep the XML valid while setting the size; size must be at least
        // the chart's own length.
        ASSERT_TRUE(WriteChartFile(path(name), chart + QByteArray(size - chart.size(), ' ')));
    };
    LineChartBuilder line;
    line.Setup(LineChartLayout::Standard(100));
    // A file of exactly the limit is accepted and one byte more is refused, for either kind of
    // chart.
    padded("pie.xml", PieChartBytes({}), kLargestChartFileBytes);
    padded("line.xml", line.Bytes(), kLargestChartFileBytes);
    padded("big-pie.xml", PieChartBytes({}), kLargestChartFileBytes + 1);
    padded("big-line.xml", line.Bytes(), kLargestChartFileBytes + 1);
    // Neither a named pipe nor a link to a device is a regular file, and both must be refused.
    ASSERT_EQ(::mkfifo(path("fifo.xml").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.xml")));

    const struct {
        const char* name;
        bool pie;
        bool line;
    } cases[] = {
        {"pie.xml", true, false},      {"line.xml", false, true},  {"big-pie.xml", false, false},
        {"big-line.xml", false, false}, {"fifo.xml", false, false}, {"zero.xml", false, false},
    };
    for (const auto& c : cases) {
        // Each reader accepts only its own kind: a pie file fails as a line chart and a line file
        // fails as a pie chart.
        EXPECT_EQ(ReadPieChartFile(path(c.name)).has_value(), c.pie) << c.name;
        EXPECT_EQ(ReadLineChartFile(path(c.name)).has_value(), c.line) << c.name;
    }
}
