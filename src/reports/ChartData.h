#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <optional>

// The content of the chart files as the chart view draws it. Positions and
// sizes in the files were made for a fixed 954 × 282 area; the view keeps the
// data (titles, values, names, colours, flags, axis range) and lays itself out.

struct PieChartData {
    struct Pie {
        QString title;
        int titleSize = 16;
        bool titleBold = true;
        QColor titleColour;
        QList<double> values;
        QStringList names;
        QList<QColor> colours;
        QList<bool> showNames;
        QList<bool> open;
        bool showLegend = false;
        QColor legendColour;
        QColor labelColour;
        QString percentMode; // all, num, font or none
    };
    QColor background;
    QList<Pie> pies;
};

struct LineChartData {
    struct Paragraph {
        QString text;
        QString align;
        bool bold = false;
        QColor colour;
        int size = 12;
    };
    struct Serie {
        QString name;
        QColor lineColour;
        int thickness = 1;
        QColor pointColour;
    };
    struct Period {
        QString name;
        QList<double> values;
    };
    QColor background;
    double yMin = 0;
    double yMax = 0;
    int intervals = 5;
    int decimals = 1;
    int tagSize = 12;
    QColor tagColour;
    QColor gridColour;
    bool legendVisible = true;
    int legendTextSize = 12;
    QColor legendTextColour;
    int pointRadius = 3;
    QList<Paragraph> paragraphs;
    QList<Serie> series;
    QList<Period> periods;
};

// The whole numbers a file gives are held between 0 and these limits, far
// above any the program writes, so a damaged or foreign file can neither
// overflow the view's arithmetic nor have it draw a million ticks or a point
// gigabytes large. 0 leaves the view its own default.
inline constexpr int kLargestChartFontSize = 200; // titles, paragraphs, tags, legend
inline constexpr int kLargestChartIntervals = 100;
inline constexpr int kLargestChartDecimals = 10;
inline constexpr int kLargestChartStroke = 50; // line thickness and point radius
// A file with more pies, sectors, paragraphs, series, periods or values of a
// period than this is not one the program wrote (it writes at most 31
// periods and 12 sectors) and is refused, so the view never builds thousands
// of charts or sectors.
inline constexpr int kLargestChartList = 1000;

// The largest chart file read; the program's own are a few kilobytes.
inline constexpr qint64 kLargestChartFileBytes = 4 * 1024 * 1024;

// nullopt for an empty, unreadable or damaged file, and for anything but a
// regular file of at most kLargestChartFileBytes (a FIFO is not waited on).
std::optional<PieChartData> ReadPieChartFile(const QString& path);
std::optional<LineChartData> ReadLineChartFile(const QString& path);
std::optional<PieChartData> ParsePieChart(const QByteArray& bytes);
std::optional<LineChartData> ParseLineChart(const QByteArray& bytes);
