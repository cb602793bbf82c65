#pragma once

#include "common/PageTurn.h"

#include <QList>
#include <QObject>
#include <functional>

class QLabel;
class QWidget;

// The clickable page labels of a paged window ("回首页", "上一页", "下一页",
// "到尾页", "刷新", in that order) worked by mouse and keyboard alike: each
// label is in the Tab chain and acts on Space or Enter, and Ctrl+PageUp,
// Ctrl+PageDown, Ctrl+Home and Ctrl+End turn the pages from anywhere in the
// window (PageUp and PageDown are left to the list's rows).
class PageNavigation : public QObject {
    Q_OBJECT
public:
    using Command = PageTurn;

    PageNavigation(QWidget* window, const QList<QLabel*>& labels, std::function<void(Command)> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLabel*> m_labels;
    std::function<void(Command)> m_run;
};
