#pragma once

#include "reports/ChartColour.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// One of the two pies of the pie chart file.
struct PieSettings {
    QString title;
    int titleX = 0;
    int titleY = 0;
    int titleSize = 16;
    bool titleBold = true;
    ChartColourValue titleColour = 0;
    QList<qint64> values;
    QStringList names;
    QList<ChartColourValue> colours;
    QList<bool> showNames;
    QList<bool> open;
    int centreX = 0;
    int centreY = 0;
    int longAxis = 120;
    int shortAxis = 60;
    int ringWidth = 50;
    int height = 16;
    int legendX = 0;
    int legendY = 0;
};

struct PieChartSettings {
    ChartColourValue background = 0;
    ChartColourValue sectorTextColour = 0;
    ChartColourValue legendTextColour = 0;
    // "all", "num" or "font"; anything else shows no sector numbers.
    QString percentMode;
    PieSettings pies[2];
};

// The whole pie chart file for these settings.
QByteArray PieChartBytes(const PieChartSettings& settings);

// Fills the pie template and writes <directory>/图表/piedata.xml.
bool WritePieChart(const PieChartSettings& settings, const QString& directory);

// The twelve sector colours of the income reports, in order.
QList<ChartColourValue> PieColourTable();
