#pragma once

#include "reports/ChartColour.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// The configuration part of the line chart file.
struct LineChartLayout {
    int areaX = -160;
    int areaY = 55;
    int areaWidth = 920;
    int areaHeight = 210;
    int xMargin = 20;
    int tagSize = 12;
    double yMin = 0;
    double yMax = 0;
    int intervals = 5;
    int yTagMargin = 3;
    int xTagMargin = 1;
    int gridThick = 1;
    int legendX = 660;
    int legendY = 6;
    int legendWidth = 100;
    int legendTextSize = 12;
    int pointRadius = 3;
    int tooltipSize = 10;

    // The layout every report uses, with its axis top.
    static LineChartLayout Standard(double axisTop);
};

enum class ParagraphAlign { Left, Centre, Right };

// Fills the line chart file: Setup, AddParagraph, AddSerie, SetPeriods,
// AddValues, then Save (or Bytes).
class LineChartBuilder {
public:
    void Setup(const LineChartLayout& layout);
    void AddParagraph(ParagraphAlign align, bool bold, std::optional<ChartColourValue> colour,
                      int size, int x, int y, int width, const QString& text);
    void AddSerie(ChartColourValue lineColour, int thickness, ChartColourValue pointColour,
                  const QString& name);
    void SetPeriods(const QStringList& labels);
    // One value per period: the entry at the same place, or 0 when the list is shorter.
    void AddValues(const QStringList& values);

    // The whole file as it stands.
    QByteArray Bytes() const;
    // Writes <directory>/xml/line-chart.xml; nothing when the directory is missing.
    bool Save(const QString& directory) const;

private:
    QString m_config;
    QString m_paragraphs;
    QString m_series;
    QStringList m_periods;
    QList<QStringList> m_values; // per period
};

// The axis top of a report: the running maximum rounded up to a whole hundred
// when it is not one already.
double AxisTop(double maximum);
// The running maximum of a report row: an amount above it (by more than 1e-7)
// takes its place truncated, otherwise a count above it does.
double RaiseMaximum(double maximum, double amount, int count);
