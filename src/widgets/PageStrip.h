#pragma once

#include "history/PagedListing.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The paging strip of the history and customer windows: the page labels
// "回首页", "上一页", "下一页", "到尾页", "刷新" (透明标签1 to 透明标签5,
// worked by PageNavigation), the button "跳到" (跳到_) with its page box
// 编辑框1 and "页", and the current page and page count
// (透明标签_当前页位置, 透明标签_总页数). It turns the pages of the window's
// listing and then says so, for the window to show what else the load changed.
class PageStrip : public QWidget {
    Q_OBJECT
public:
    PageStrip(PagedListing& paging, QWidget* parent);

    // Writes the two page labels as the listing stands.
    void ShowPages();
    // The strip's controls in Tab order: the five labels, the box, "跳到".
    QList<QWidget*> tabChain() const;

signals:
    // A turn or a jump ran its page load; the page labels are written.
    void turned();

private:
    void Turn(PageTurn turn);
    // "跳到": the box then shows the page number as the page load left it.
    void Jump();

    PagedListing& m_paging;
    QList<QLabel*> m_turns;
    QLineEdit* m_pageBox;
    QPushButton* m_jump;
    QLabel* m_currentPage;
    QLabel* m_pageCount;
};
