#pragma once

#include <QDialog>

class ChartView;
class QLabel;
class QMenuBar;
class QTableWidget;
class ReportGrid;

// What the income report and the sales statistics windows share: the label
// 透明标签7, the grid 高级表格1, the chart view 超文本浏览框1 below it and
// the menu bar.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ChartView* chartView() const { return m_chart; }
    QTableWidget* grid() const { return m_table; }

protected:
    ReportWindow(const QString& caption, int columnCount, int columnWidth, QWidget* parent);

    QMenuBar* menuBar() const { return m_menuBar; }
    // Shows the title in the label and the grid; with the chart the grid
    // keeps its 368 pixels, without it the grid fills the window.
    void ShowGrid(const QString& title, const ReportGrid& grid, bool withChart);
    // "没有找到对应时间内的点单数据。"
    void ShowNoData();
    enum class ChartFile { Pie, Line };
    // Writes the chart file and, when the chart component is there, draws it.
    // A file that cannot be written is reported ("图表数据无法写入：" + the
    // file) and the chart area is left empty: whatever stands at that name is
    // not the report's.
    void ShowChart(ChartFile file, const QByteArray& bytes);
    // Empties the chart file and the chart area, before a report that may
    // find nothing to chart; a failure shows when the report writes its chart.
    void ClearChart(ChartFile file);

private:
    static QString chartFilePath(ChartFile file);

    QMenuBar* m_menuBar;
    QLabel* m_label;
    QTableWidget* m_table;
    ChartView* m_chart;
};
