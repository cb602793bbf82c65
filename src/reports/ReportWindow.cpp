/*
 * Lays out the shared report dialog at fixed pixel positions in a 949 by 728 window: the menu bar,
 * the title label, the grid and the chart view. Subclasses fill the grid through ShowGrid, and the
 * chart through ShowChart or ClearChart. Both of these write the chart data file under the program
 * directory before the chart view reads it.
 */
#include "reports/ReportWindow.h"

#include "common/AppPaths.h"
#include "common/Dialogs.h"
#include "reports/ChartFiles.h"
#include "reports/ChartView.h"
#include "reports/ReportGridView.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>

namespace {

const int kGridTop = 46;
const int kGridHeight = 368;
// The chart starts 4 pixels below the grid: 46 + 368 + 4 = 418.
const int kChartTop = kGridTop + kGridHeight + 4;

} // namespace

ReportWindow::ReportWindow(const QString& caption, int columnCount, int columnWidth, QWidget* parent)
    : QDialog(parent), m_menuBar(new QMenuBar(this)), m_label(new QLabel(this)), m_table(new QTableWidget(this)),
      m_chart(new ChartView(this))
{
    setWindowTitle(caption);
    m_menuBar->setGeometry(0, 0, 949, 22);
    m_label->setObjectName(QStringLiteral("透明标签7"));
    m_label->setTextFormat(Qt::PlainText); // the title may hold an item's name
    m_label->setGeometry(8, 24, 930, 20);
    m_table->setObjectName(QStringLiteral("高级表格1"));
    m_table->setGeometry(6, kGridTop, 936, kGridHeight);
    SetUpReportTable(m_table, columnCount, columnWidth);
    // The cursor rule is connected once, here; later reports only replace the table's items.
    KeepCursorInSecondColumn(m_table);
    m_chart->setObjectName(QStringLiteral("超文本浏览框1"));
    m_chart->setGeometry(0, kChartTop, 949, 282);
    setFixedSize(949, 728);
}

void ReportWindow::ShowGrid(const QString& title, const ReportGrid& grid, bool withChart)
{
    m_label->setText(QStringLiteral("正在浏览:") + title);
    m_chart->setVisible(withChart);
    // Without the chart the grid reaches down to the bottom of the window.
    m_table->resize(m_table->width(), withChart ? kGridHeight : height() - kGridTop - 8);
    ShowReportGrid(m_table, grid);
}

void ReportWindow::ShowNoData()
{
    showMessage(this, QStringLiteral("没有找到对应时间内的点单数据。"), DialogIcon::Information,
                QStringLiteral("提示"));
}

QString ReportWindow::chartFilePath(ChartFile file)
{
    // Both chart files are derived from the program directory; any value other than Pie selects
    // the line file.
    return file == ChartFile::Pie ? PieChartFilePath(AppPaths::programDir()) : LineChartFilePath(AppPaths::programDir());
}

void ReportWindow::ShowChart(ChartFile file, const QByteArray& bytes)
{
    const QString path = chartFilePath(file);
    // When the write fails the chart is emptied and nothing is drawn, even if the chart component
    // is present.
    if (!WriteChartFile(path, bytes)) {
        m_chart->Clear();
        showMessage(this, QStringLiteral("图表数据无法写入：") + QDir::toNativeSeparators(path), DialogIcon::Warning);
        return;
    }
    // Without the chart component the file is still written, but nothing is drawn.
    if (!ChartComponentAvailable())
        return;
    if (file == ChartFile::Pie)
        m_chart->ShowPieChartFile(path);
    else
        m_chart->ShowLineChartFile(path);
}

void ReportWindow::ClearChart(ChartFile file)
{
    // The write result is not checked here.
    WriteChartFile(chartFilePath(file), QByteArray());
    m_chart->Clear();
}
