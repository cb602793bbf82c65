/*
 * Tests ChartView by writing chart files with the builders the reports use and then checking the
 * Qt Charts objects the view builds from them. The fixture writes each file into its own temporary
 * folder through WriteChartFile and keeps one view across the calls, so each Show call must
 * replace the charts of the call before. A line file gives one chart and a pie file gives a pair.
 * Titles, series, slices, axes and colours are read back from the chart objects, and the drawn
 * texts from the scene.
 */
#include "reports/ChartFiles.h"
#include "reports/ChartView.h"
#include "reports/DrawnTexts.h"
#include "reports/LineChartBuilder.h"
#include "reports/PieChartFile.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTemporaryDir>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

class ChartViewTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // A failed write is flagged but the path is still returned, so the test goes on and fails
        // at its own checks.
        EXPECT_TRUE(WriteChartFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    ChartView view;
};

TEST_F(ChartViewTest, DrawsTheLineChartOfTheFile)
{
    LineChartBuilder builder;
    builder.Setup(LineChartLayout::Standard(300));
    // The paragraph's text becomes the chart title.
    builder.AddParagraph(ParagraphAlign::Centre, true, std::nullopt, 16, 45, 10, 500, "2016年5月份 参考数据");
    builder.AddSerie(ColourFromRgb(0xFF0000), 2, ColourFromRgb(0xFFA8FF), "月实付总额");
    builder.AddSerie(ColourFromRgb(0x0000FF), 2, ColourFromRgb(0x00E080), "月点单数量");
    builder.SetPeriods({"03日", "07日", "31日"});
    builder.AddValues({"278", "33", "5.5"});
    builder.AddValues({"2", "1", "1"});
    // Only the two AddSerie calls make series, so the third, empty values call draws no line.
    builder.AddValues({});
    view.ShowLineChartFile(write("line.xml", builder.Bytes()));

    ASSERT_EQ(view.charts().size(), 1);
    QChart* chart = view.charts()[0];
    EXPECT_EQ(chart->title(), "2016年5月份 参考数据");
    EXPECT_TRUE(chart->legend()->isVisible());
    const auto series = chart->series();
    ASSERT_EQ(series.size(), 2);
    auto* amounts = qobject_cast<QLineSeries*>(series[0]);
    auto* counts = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_TRUE(amounts && counts);
    EXPECT_EQ(amounts->name(), "月实付总额");
    EXPECT_EQ(amounts->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(amounts->pen().width(), 2);
    EXPECT_EQ(counts->name(), "月点单数量");
    EXPECT_EQ(counts->pen().color(), QColor(0, 0, 255));
    // Each period is one x position counted from 0, and the value texts are read as numbers, 5.5
    // included.
    EXPECT_EQ(amounts->points(), (QList<QPointF>{{0, 278}, {1, 33}, {2, 5.5}}));
    EXPECT_EQ(counts->points(), (QList<QPointF>{{0, 2}, {1, 1}, {2, 1}}));
    // A marker is set, so the points are drawn on the lines.
    EXPECT_FALSE(amounts->lightMarker().isNull());

    auto* x = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->categories(), QStringList({"03日", "07日", "31日"}));
    EXPECT_EQ(y->min(), 0);
    // The vertical axis runs from 0 to 300 with six ticks, a step of 60.
    EXPECT_EQ(y->max(), 300);
    EXPECT_EQ(y->tickCount(), 6);
}

TEST_F(ChartViewTest, DrawsThePiePairOfTheFile)
{
    PieChartSettings settings;
    settings.background = ColourFromRgb(0xD5EAFF);
    settings.sectorTextColour = ColourFromRgb(0x0060C0);
    settings.legendTextColour = ColourFromRgb(0x0060C0);
    settings.percentMode = "num";
    for (int i = 0; i < 2; ++i) {
        PieSettings& pie = settings.pies[i];
        pie.title = i == 0 ? "2016年 年收入参考" : "2016年 开单数量参考";
        // The two pies share names and colours but not values.
        pie.values = i == 0 ? QList<qint64>{135, 1234} : QList<qint64>{2, 1};
        pie.names = {"01月", "03月"};
        pie.colours = PieColourTable();
        pie.showNames = QList<bool>(12, true);
        // open pulls the first slice of each pie out.
        pie.open = {true, false};
    }
    view.ShowPieChartFile(write("pie.xml", PieChartBytes(settings)));

    ASSERT_EQ(view.charts().size(), 2);
    QChart* income = view.charts()[0];
    QChart* count = view.charts()[1];
    EXPECT_EQ(income->title(), "2016年 年收入参考");
    EXPECT_EQ(count->title(), "2016年 开单数量参考");
    EXPECT_EQ(income->backgroundBrush().color(), QColor(0xD5, 0xEA, 0xFF));
    // Only the second pie shows its legend.
    EXPECT_FALSE(income->legend()->isVisible());
    EXPECT_TRUE(count->legend()->isVisible());
    auto* pie = qobject_cast<QPieSeries*>(income->series().value(0));
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 2);
    QPieSlice* first = pie->slices()[0];
    EXPECT_EQ(first->value(), 135);
    // In num mode a label is the name, a space and the value.
    EXPECT_EQ(first->label(), "01月 135");
    EXPECT_TRUE(first->isLabelVisible());
    // Slices take their colours from PieColourTable in order.
    EXPECT_EQ(first->color(), QColor(0xFE, 0x07, 0x08));
    EXPECT_EQ(first->labelColor(), QColor(0x00, 0x60, 0xC0));
    EXPECT_TRUE(first->isExploded());
    EXPECT_FALSE(pie->slices()[1]->isExploded());
    EXPECT_EQ(pie->slices()[1]->color(), QColor(0x0E, 0xED, 0x0C));
}

TEST_F(ChartViewTest, NamesAreShownAsTypedAndSmallSectorsOnlyInTheLegend)
{
    PieChartSettings settings;
    settings.percentMode = "num";
    for (int i = 0; i < 2; ++i) {
        PieSettings& pie = settings.pies[i];
        pie.title = "<b>大</b>虾 & <i>";
        // 2 of 1042 is under 0.2 percent and 40 is about 3.8 percent, so only the first slice
        // falls below the label limit.
        pie.values = {2, 1000, 40};
        pie.names = {"<大>虾", "<b>蟹</b>", "鱼"};
        pie.colours = PieColourTable();
        pie.showNames = QList<bool>(12, true);
    }
    // The view is shown at a fixed size and events are processed, so the scene holds laid-out text
    // items to read back.
    view.resize(900, 300);
    view.show();
    view.ShowPieChartFile(write("pie.xml", PieChartBytes(settings)));
    QApplication::processEvents();

    ASSERT_EQ(view.charts().size(), 2);
    QChart* chart = view.charts()[1];
    const QStringList texts = drawnTexts(chart);
    // Markup-like titles and names must be drawn as typed, not read as rich text.
    EXPECT_TRUE(texts.contains("<b>大</b>虾 & <i>")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("<大>虾")); // in the legend
    EXPECT_TRUE(texts.contains("<b>蟹</b> 1000"));
    // The small slice's label, its name and value together, is drawn nowhere.
    EXPECT_FALSE(texts.contains("<大>虾 2"));
    auto* pie = qobject_cast<QPieSeries*>(chart->series().value(0));
    ASSERT_TRUE(pie);
    // Under three percent no label, which would cover its neighbours'.
    EXPECT_FALSE(pie->slices()[0]->isLabelVisible());
    EXPECT_TRUE(pie->slices()[2]->isLabelVisible());

    LineChartBuilder builder;
    builder.Setup(LineChartLayout::Standard(100));
    // The line chart's title, serie name and period name must also show their brackets as typed.
    builder.AddParagraph(ParagraphAlign::Centre, true, std::nullopt, 16, 45, 10, 500, "2016年 <大>虾销售参考数据");
    builder.AddSerie(ColourFromRgb(0xFF0000), 2, ColourFromRgb(0xFFA8FF), "<b>销售</b>");
    builder.SetPeriods({"<1>"});
    builder.AddValues({"5"});
    view.ShowLineChartFile(write("line.xml", builder.Bytes()));
    QApplication::processEvents();
    ASSERT_EQ(view.charts().size(), 1);
    const QStringList lineTexts = drawnTexts(view.charts()[0]);
    for (const char* text : {"2016年 <大>虾销售参考数据", "<b>销售</b>", "<1>"})
        EXPECT_TRUE(lineTexts.contains(QString::fromUtf8(text))) << text << " in " << lineTexts.join('|').toStdString();
}

TEST_F(ChartViewTest, AnEmptyOrUnreadableFileShowsAnEmptyView)
{
    LineChartBuilder builder;
    builder.Setup(LineChartLayout::Standard(100));
    // A chart is drawn first, so the empty results below show that the view clears what it held.
    view.ShowLineChartFile(write("line.xml", builder.Bytes()));
    ASSERT_EQ(view.charts().size(), 1);

    // The cases are an empty file, a byte order mark followed by cut-off XML, and a file with
    // another root element.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty.xml", QByteArray()}, {"broken.xml", "\xEF\xBB\xBF<lineChart><config"}, {"other.xml", "<a/>"}};
    for (const auto& c : cases) {
        view.ShowLineChartFile(write(c.name, c.bytes));
        EXPECT_TRUE(view.charts().isEmpty()) << c.name;
        // The pie reader refuses the same files.
        view.ShowPieChartFile(write(c.name, c.bytes));
        EXPECT_TRUE(view.charts().isEmpty()) << c.name;
    }
    // A path with no file behaves the same.
    view.ShowPieChartFile(dir.filePath("missing.xml"));
    EXPECT_TRUE(view.charts().isEmpty());
}

} // namespace
