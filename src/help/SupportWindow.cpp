/*
 * Builds the dialog behind the help menu's service items. The title and introduction depend on
 * Kind, and Update also gives the version from kVersionText. The contact box is filled from the
 * SettingsStore under a single key and saved back under that key. 保存 stores the contact and keeps
 * the window open, while 关闭 just accepts the dialog. ShowSupportWindow runs the dialog modally on
 * the stack.
 */
#include "help/SupportWindow.h"

#include "common/AppPaths.h"
#include "common/Dialogs.h"
#include "widgets/LengthLimit.h"
#include "storage/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The labels and the contact box share this width, so all text lines up in one column.
constexpr int kTextWidth = 340;

// The length of 记录信息, where settings are stored.
constexpr int kContactLength = 255;

// The key is built once and used for both reading and saving, so the two always agree.
const QString& contactKey()
{
    static const QString key = QStringLiteral("技术支持联系方式");
    return key;
}

// Update leaves the switch and reaches the final return, so every value gets a caption while the
// switch still lists all enum cases.
QString captionOf(SupportWindow::Kind kind)
{
    switch (kind) {
    case SupportWindow::Kind::Feedback: return QStringLiteral("QQ反馈问题或建议");
    case SupportWindow::Kind::Technician: return QStringLiteral("求助技术员");
    case SupportWindow::Kind::Update: break;
    }
    return QStringLiteral("软件更新");
}

QString introductionOf(SupportWindow::Kind kind)
{
    switch (kind) {
    case SupportWindow::Kind::Feedback:
        return QStringLiteral("使用中的问题或建议，请通过下面的联系方式告诉为本店提供技术支持的人员。");
    case SupportWindow::Kind::Technician:
        return QStringLiteral("需要技术员帮助时，请通过下面的联系方式联系为本店提供技术支持的人员。");
    case SupportWindow::Kind::Update: break;
    }
    return QStringLiteral("当前版本：") + QString::fromUtf16(kVersionText)
        + QStringLiteral("\n\n本程序不联网检查或下载更新。新版本由技术支持人员提供：从源代码构建，"
                         "或以软件包安装。更新前先关闭本程序并备份数据文件夹（其中的 data 文件夹和"
                         "配置文件.ini）；新版本第一次启动时会自动升级数据库，原有订单和设置都保留。");
}

QLabel* wrappedLabel(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // A fixed width gives the wrapped text the height it needs.
    label->setFixedWidth(kTextWidth);
    // Plain text, so characters in the introduction are never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

SupportWindow::SupportWindow(Kind kind, SettingsStore& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(captionOf(kind));
    setWindowTitle(captionOf(kind));
    setModal(true);

    m_contact = new QPlainTextEdit(this);
    m_contact->setObjectName(QStringLiteral("编辑框_联系方式"));
    // Tab moves focus on to the buttons instead of typing a tab into the contact.
    m_contact->setTabChangesFocus(true);
    m_contact->setFixedSize(kTextWidth, 64);
    m_contact->setPlainText(settings.ReadSetting(contactKey()));
    // Input is capped at kContactLength characters, so a saved contact fits its stored length.
    LimitLength(m_contact, kContactLength);
    m_contact->setPlaceholderText(QStringLiteral("例如：技术员 王师傅 电话 138…… QQ ……"));

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("按钮_保存"));
    // Neither button is auto-default, so Enter in the window neither saves nor closes it.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &SupportWindow::SaveContact);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(this, QStringLiteral("标签_说明"), introductionOf(kind)));
    layout->addWidget(wrappedLabel(this, QStringLiteral("标签_联系方式"), QStringLiteral("技术支持联系方式：")));
    layout->addWidget(m_contact);
    layout->addLayout(buttons);
    // The dialog takes exactly the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SupportWindow::SaveContact()
{
    // Leading and trailing spaces and blank lines are dropped, so a box holding only spaces saves
    // an empty contact.
    const QString contact = m_contact->toPlainText().trimmed();
    // The first save inserts the setting, and later saves update the existing row.
    const bool saved = m_settings.SettingExists(contactKey()) ? m_settings.UpdateSetting(contactKey(), contact)
                                                              : m_settings.InsertSetting(contactKey(), contact);
    // Success or failure is only reported; the window stays open in both cases.
    showMessage(this, saved ? QStringLiteral("保存完成") : QStringLiteral("保存失败"), DialogIcon::Information,
                QStringLiteral("提示"));
}

void ShowSupportWindow(SupportWindow::Kind kind, SettingsStore& settings, QWidget* parent)
{
    SupportWindow window(kind, settings, parent);
    window.exec();
}
