#include "help/HelpWindow.h"

#include "resources/CarriedResources.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QVBoxLayout>

namespace {

constexpr int kPictureWidth = 720;

// Screenshots are wider than a comfortable reading column: each is drawn at
// most kPictureWidth wide, its height following.
void narrowPictures(QTextBrowser& browser)
{
    QTextDocument& document = *browser.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            const QImage picture = QImage::fromData(browser.loadResource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray());
            if (picture.width() <= kPictureWidth)
                continue;
            image.setWidth(kPictureWidth);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

} // namespace

HelpWindow::HelpWindow(HelpDocument document, QWidget* parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    InitCarriedResources();
    const QString title = HelpDocumentTitle(document);
    setObjectName(QStringLiteral("帮助窗口"));
    setWindowTitle(title);
    setModal(true);

    m_browser->setObjectName(QStringLiteral("帮助内容"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/") + title + QStringLiteral(".md")),
                         QTextDocument::MarkdownResource);
    narrowPictures(*m_browser);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(800, 640);
    m_browser->setFocus();
}

void ShowHelpWindow(HelpDocument document, QWidget* parent)
{
    HelpWindow window(document, parent);
    window.exec();
}
