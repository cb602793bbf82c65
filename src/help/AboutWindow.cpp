/*
 * Builds the modal About dialog: a bold program title at twice the normal point size, a version
 * line taken from kVersionText, a wrapped one-sentence description and a centred 确定 button that
 * accepts the dialog. ShowAboutWindow creates the dialog on the stack and runs it with exec(), so
 * the window exists only while it is shown.
 */
#include "help/AboutWindow.h"

#include "common/AppPaths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every label here is made this way, with an object name that identifies it (for example to
// findChild) and centred text, and the parent owns it.
QLabel* centredLabel(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("关于"));
    setWindowTitle(QStringLiteral("关于"));
    setModal(true);

    QLabel* title = centredLabel(this, QStringLiteral("标签_标题"), QStringLiteral("Marovell"));
    QFont titleFont = title->font();
    // The title scales with the font the system provides: a 9 pt font becomes 18 pt.
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    title->setFont(titleFont);

    QLabel* version = centredLabel(this, QStringLiteral("标签_版本"),
                                   QStringLiteral("版本 ") + QString::fromUtf16(kVersionText));
    QLabel* purpose = centredLabel(
        this, QStringLiteral("标签_说明"),
        QStringLiteral("为水果蔬菜海鲜批发、小超市和外卖店设计的收银点单与小票打印软件。"));
    purpose->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("按钮_确定"));
    // As the default button it also takes Enter, which closes the window.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(purpose);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The fixed width makes the wrapped description grow downwards rather than sideways.
    setFixedWidth(340);
}

void ShowAboutWindow(QWidget* parent)
{
    AboutWindow window(parent);
    window.exec();
}
