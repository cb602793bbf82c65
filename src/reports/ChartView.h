#pragma once

#include <QWidget>

class QChart;
class QHBoxLayout;
struct LineChartData;
struct PieChartData;

// The chart area of the report windows. It draws the chart files: the pie
// pair or the line chart. An empty or unreadable file shows an empty area.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // Reads the file and draws it; replaces whatever was shown.
    void ShowPieChartFile(const QString& path);
    void ShowLineChartFile(const QString& path);
    // Shows no chart.
    void Clear();

    // The charts drawn now: two for the pie pair, one for the line chart,
    // none when empty.
    QList<QChart*> charts() const;

private:
    void addChart(QChart* chart);
    void showPies(const PieChartData& data);
    void showLine(const LineChartData& data);

    QHBoxLayout* m_layout;
};

// True when the chart component can be used.
bool ChartComponentAvailable();
