/*
 * Lays the paging strip out in one row and ties it to the window's PagedListing. The labels reach
 * Turn through a PageNavigation, and the button and Return in the page box both reach Jump. Each
 * path asks the listing to move, rewrites the two page labels and only then emits turned, so a
 * listener already sees current page texts. The constructor sets the Tab order from tabChain.
 */
#include "widgets/PageStrip.h"

#include "widgets/PageNavigation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so a caption or a page text from the listing is never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PageStrip::PageStrip(PagedListing& paging, QWidget* parent)
    : QWidget(parent), m_paging(paging), m_pageBox(new QLineEdit(this)),
      m_jump(new QPushButton(QStringLiteral("跳到"), this)),
      m_currentPage(makeLabel(this, QStringLiteral("透明标签_当前页位置"), QString())),
      m_pageCount(makeLabel(this, QStringLiteral("透明标签_总页数"), QString()))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The caption order fixes which turn each label runs, since PageNavigation uses a label's
    // index as its command; object names count from 1.
    const char16_t* const captions[] = {u"回首页", u"上一页", u"下一页", u"到尾页", u"刷新"};
    for (int i = 0; i < 5; ++i) {
        m_turns.append(
            makeLabel(this, QStringLiteral("透明标签") + QString::number(i + 1), QString::fromUtf16(captions[i])));
        layout->addWidget(m_turns.last());
    }
    // The navigator takes the strip as its QObject parent and is deleted with it.
    new PageNavigation(this, m_turns, [this](PageTurn turn) { Turn(turn); });

    m_jump->setObjectName(QStringLiteral("跳到_"));
    // Enter belongs to the page box, never to a default button.
    m_jump->setAutoDefault(false);
    connect(m_jump, &QPushButton::clicked, this, &PageStrip::Jump);
    m_pageBox->setObjectName(QStringLiteral("编辑框1"));
    m_pageBox->setFixedWidth(48);
    connect(m_pageBox, &QLineEdit::returnPressed, this, &PageStrip::Jump);
    layout->addWidget(m_jump);
    layout->addWidget(m_pageBox);
    layout->addWidget(new QLabel(QStringLiteral("页"), this));
    layout->addStretch(1);
    layout->addWidget(m_currentPage);
    layout->addWidget(m_pageCount);

    const QList<QWidget*> chain = tabChain();
    // Each control is linked to the one before it, so the order runs labels, box, button; a chain
    // of one sets nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QList<QWidget*> PageStrip::tabChain() const
{
    QList<QWidget*> chain(m_turns.begin(), m_turns.end());
    chain << m_pageBox << m_jump;
    return chain;
}

void PageStrip::ShowPages()
{
    m_currentPage->setText(m_paging.currentPageText());
    m_pageCount->setText(m_paging.pageCountText());
}

void PageStrip::Turn(PageTurn turn)
{
    m_paging.Turn(turn);
    ShowPages();
    emit turned();
}

void PageStrip::Jump()
{
    m_pageBox->setText(m_paging.JumpTo(m_pageBox->text()));
    ShowPages();
    emit turned();
}
