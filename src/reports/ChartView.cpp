/*
 * Draws chart data as Qt Charts widgets placed side by side in one horizontal layout.
 * ShowPieChartFile and ShowLineChartFile first remove the charts already shown, then read the file
 * and build either one QChart per pie or a single line chart; a file that does not parse leaves
 * the view empty. Each chart gets its own QChartView child with equal stretch, and charts() and
 * Clear() find these views as direct children.
 */
#include "reports/ChartView.h"

#include "common/Numbers.h"
#include "reports/ChartData.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace {

// Sectors smaller than this share of the pie show no label, which would
// overlap its neighbours'; the legend still names them.
constexpr double kSmallestLabelledShare = 0.03;

// The charts draw their texts as markup; names from the database are shown as typed.
QString plain(const QString& text) { return text.toHtmlEscaped(); }

// A size of 0, which is how a clamped or missing size arrives, becomes 12 pixels; sizes are in
// pixels, not points.
QFont titleFont(int size, bool bold)
{
    QFont font;
    font.setPixelSize(size > 0 ? size : 12);
    font.setBold(bold);
    return font;
}

// A sector's label: its name, and its number as the file's mode asks.
QString sliceLabel(const PieChartData::Pie& pie, int index, double total)
{
    // A sector with no name in the file gets an empty name; the callers only pass an index within
    // the values.
    const QString name = index < pie.names.size() ? pie.names[index] : QString();
    const double value = pie.values[index];
    const QString number = numberToText(value);
    // The share is rounded to one decimal: 1 of a total of 3 gives "33.3%". A total that is not
    // positive gives no percentage.
    const QString percent = total > 0 ? numberToText(roundHalfAway(value * 100 / total, 1)) + u'%' : QString();
    if (pie.percentMode == u"num")
        return name + u' ' + number;
    if (pie.percentMode == u"all")
        return name + u' ' + number + QStringLiteral(" (") + percent + u')';
    if (pie.percentMode == u"font")
        return name + u' ' + percent;
    // "none", and any mode not listed above, gives the name alone.
    return name;
}

// A round point: the interior colour inside a ring of the line colour.
QImage pointMarker(const QColor& interior, const QColor& border, int radius)
{
    // Radius 3 gives an 8-pixel image; the circle is inset by one pixel so the 1.5-pixel ring is
    // not clipped at the edges.
    const int size = std::max(2, radius * 2 + 2);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1.5));
    painter.setBrush(interior);
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return image;
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QList<QChart*> ChartView::charts() const
{
    QList<QChart*> found;
    for (QChartView* view : findChildren<QChartView*>(Qt::FindDirectChildrenOnly))
        found.append(view->chart());
    return found;
}

void ChartView::Clear()
{
    // The QChartView took ownership of its chart, so deleting the view also deletes the chart, and
    // the layout lets go of the widget.
    for (QChartView* view : findChildren<QChartView*>(Qt::FindDirectChildrenOnly))
        delete view;
}

void ChartView::addChart(QChart* chart)
{
    // The view takes ownership of the chart.
    auto* view = new QChartView(chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // The pies share the area evenly, whatever their titles and legends ask for.
    view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Equal stretch of 1 for each view, so two pies get half the width each.
    m_layout->addWidget(view, 1);
}

void ChartView::ShowPieChartFile(const QString& path)
{
    Clear();
    // Clearing comes first, so a file that does not parse leaves the view empty instead of showing
    // the previous chart.
    if (const auto data = ReadPieChartFile(path))
        showPies(*data);
}

void ChartView::ShowLineChartFile(const QString& path)
{
    Clear();
    if (const auto data = ReadLineChartFile(path))
        showLine(*data);
}

void ChartView::showPies(const PieChartData& data)
{
    for (const PieChartData::Pie& pie : data.pies) {
        auto* chart = new QChart;
        chart->setBackgroundBrush(data.background);
        chart->setMargins(QMargins(4, 4, 4, 4));
        chart->setTitle(plain(pie.title));
        chart->setTitleFont(titleFont(pie.titleSize, pie.titleBold));
        chart->setTitleBrush(pie.titleColour);
        auto* series = new QPieSeries;
        series->setPieSize(0.62);
        // The sum of all values, from which the label percentages and the small-sector test are
        // worked out.
        double total = 0;
        for (const double value : pie.values)
            total += value;
        for (int i = 0; i < pie.values.size(); ++i) {
            // The label is escaped after it is built, so a name such as "A<B>" shows as typed.
            QPieSlice* slice = series->append(plain(sliceLabel(pie, i, total)), pie.values[i]);
            if (i < pie.colours.size() && pie.colours[i].isValid()) {
                slice->setColor(pie.colours[i]);
                slice->setBorderColor(pie.colours[i].darker(130));
            }
            // With a total of 100, a value of 2 is a 0.02 share, below 0.03, so it stays
            // unlabelled even when its flag asks for a name.
            const bool large = total > 0 && pie.values[i] / total >= kSmallestLabelledShare;
            slice->setLabelVisible(large && i < pie.showNames.size() && pie.showNames[i]);
            slice->setLabelColor(pie.labelColour);
            slice->setExploded(i < pie.open.size() && pie.open[i]);
            slice->setExplodeDistanceFactor(0.08);
        }
        chart->addSeries(series);
        chart->legend()->setVisible(pie.showLegend);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->setLabelColor(pie.legendColour);
        // Small enough for twelve months in the height of the chart area.
        chart->legend()->setFont(titleFont(9, false));
        chart->legend()->setContentsMargins(0, 0, 0, 0);
        // The legend names the sectors; their numbers stand at the sectors.
        const QList<QLegendMarker*> markers = chart->legend()->markers(series);
        // There is one marker per sector; names beyond the values are not used, and a sector
        // without a name keeps the label from its slice.
        for (int i = 0; i < markers.size() && i < pie.names.size(); ++i)
            markers[i]->setLabel(plain(pie.names[i]));
        addChart(chart);
    }
}

void ChartView::showLine(const LineChartData& data)
{
    auto* chart = new QChart;
    // An invalid background falls back to white here, while the pies take the file's colour as it
    // is.
    chart->setBackgroundBrush(data.background.isValid() ? data.background : QColor(Qt::white));
    chart->setMargins(QMargins(4, 2, 4, 2));
    if (!data.paragraphs.isEmpty()) {
        // Only the first paragraph is shown, as the chart title; any others are not drawn.
        const LineChartData::Paragraph& title = data.paragraphs.front();
        chart->setTitle(plain(title.text));
        chart->setTitleFont(titleFont(title.size, title.bold));
        chart->setTitleBrush(title.colour);
    }
    QStringList labels;
    for (const LineChartData::Period& period : data.periods)
        labels.append(plain(period.name));
    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(labels);
    auto* yAxis = new QValueAxis;
    // A maximum that is not above the minimum gives a range of one unit: 0 and 0 give 0 to 1.
    yAxis->setRange(data.yMin, data.yMax > data.yMin ? data.yMax : data.yMin + 1);
    // Ticks are one more than the intervals: 5 intervals give 6 ticks, and 0 is raised to 1
    // interval, giving 2 ticks.
    yAxis->setTickCount(std::max(1, data.intervals) + 1);
    // Decimals 2 give the format "%.2f".
    yAxis->setLabelFormat(QStringLiteral("%.") + QString::number(std::max(0, data.decimals)) + u'f');
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(xAxis), static_cast<QAbstractAxis*>(yAxis)}) {
        axis->setLabelsFont(titleFont(data.tagSize, false));
        axis->setLabelsColor(data.tagColour);
        axis->setGridLineColor(data.gridColour);
    }
    // A month's thirty-one day labels fit only in a smaller size, standing
    // upright: side by side they would be cut to "0...".
    if (labels.size() > 12) {
        xAxis->setLabelsFont(titleFont(std::min(data.tagSize, 9), false));
        xAxis->setLabelsAngle(-90);
    }
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    for (int s = 0; s < data.series.size(); ++s) {
        const LineChartData::Serie& serie = data.series[s];
        auto* series = new QLineSeries;
        series->setName(plain(serie.name));
        series->setPen(QPen(serie.lineColour, std::max(1, serie.thickness)));
        for (int p = 0; p < data.periods.size(); ++p) {
            const QList<double>& values = data.periods[p].values;
            // Each point's x is the period's index, which the category axis shows as that period's
            // name; a period holding fewer values than there are series gives 0 for the rest.
            series->append(p, s < values.size() ? values[s] : 0.0);
        }
        series->setLightMarker(pointMarker(serie.pointColour, serie.lineColour, data.pointRadius));
        // The series is added to the chart before attachAxis, which needs both the series and the
        // axes to belong to the chart.
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    chart->legend()->setVisible(data.legendVisible);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setLabelColor(data.legendTextColour);
    chart->legend()->setFont(titleFont(data.legendTextSize, false));
    addChart(chart);
}

bool ChartComponentAvailable()
{
    // The chart module is linked in; its charts are graphics widgets and need
    // a widget application to draw in.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
