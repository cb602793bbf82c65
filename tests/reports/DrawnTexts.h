/*
 * Collects the text of every rich and simple text item in a chart's scene, in the order the scene
 * lists them, so tests can check titles, labels and legends as they are displayed.
 */
#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QStringList>

// The texts a chart draws, as the operator reads them.
inline QStringList drawnTexts(QChart* chart)
{
    QStringList texts;
    for (QGraphicsItem* item : chart->scene()->items()) {
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
            texts << text->toPlainText();
        else if (auto* simple = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            texts << simple->text();
    }
    return texts;
}
