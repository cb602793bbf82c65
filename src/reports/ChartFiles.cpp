#include "reports/ChartFiles.h"

#include "common/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PieChartFilePath(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("图表/piedata.xml"));
}

QString LineChartFilePath(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("xml/line-chart.xml"));
}

bool WriteChartFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // QSaveFile writes a new file and renames it over the old name, but it
    // follows a symbolic link to its target first. A link at our name is
    // removed instead: the chart file takes its place and the file it pointed
    // at stays untouched.
    if (info.isSymLink() && !QFile::remove(path))
        return false;
    return WriteFileBytes(path, bytes);
}

QString EscapeChartText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}
