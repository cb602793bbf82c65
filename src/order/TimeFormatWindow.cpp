/*
 * A modal dialog for picking one of three order-time formats, 0 to 2, with check boxes that behave
 * like radio buttons. Each click stores the choice in the session at once, so "确定" only closes the
 * dialog.
 */
#include "order/TimeFormatWindow.h"

#include "session/OrderSession.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TimeFormatWindow::TimeFormatWindow(OrderSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("时间格式设置"));
    setWindowTitle(QString());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    const char16_t* captions[3] = {u"月-日 时:分(12-30 01:59)", u"年/月/日 时:分(2000/12/30 01:59)",
                                   u"年-月-日 时:分(2000-12-30 01:59)"};
    // Any stored value other than 1 or 2 shows as format 0.
    const int current = session.timeFormat() == 1 || session.timeFormat() == 2 ? session.timeFormat() : 0;
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromUtf16(captions[i]), this);
        m_boxes[i]->setObjectName(QStringLiteral("选择框%1").arg(i + 1));
        m_boxes[i]->setChecked(i == current);
        connect(m_boxes[i], &QCheckBox::clicked, this, [this, i] { choose(i); });
        layout->addWidget(m_boxes[i]);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("按钮_确定"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
}

void TimeFormatWindow::choose(int format)
{
    // A click on the checked box unchecks it, so every box is set again here and exactly one stays
    // checked.
    for (int i = 0; i < 3; ++i)
        m_boxes[i]->setChecked(i == format);
    m_session.setTimeFormat(format);
}
