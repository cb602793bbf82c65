/*
 * Shows a guide inside the program. The constructor loads qrc:/help/<title>.md as Markdown into a
 * QTextBrowser and sizes the dialog to fit the screen. Each resize runs fitPictures again, so
 * embedded images follow the visible width. ShowHelpWindow creates the window on the stack and
 * runs it modally.
 */
#include "help/HelpWindow.h"

#include "resources/CarriedResources.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    // This is done before setSource, which reads the guide from a qrc: resource.
    InitCarriedResources();
    setObjectName(QStringLiteral("帮助窗口"));
    setWindowTitle(title);
    setModal(true);

    m_browser->setObjectName(QStringLiteral("帮助内容"));
    // Links to outside pages open in the desktop's browser instead of replacing the guide in this
    // view.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/") + title + QStringLiteral(".md")),
                         QTextDocument::MarkdownResource);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    // A comfortable page, within the screen's free area on a small laptop too.
    const QSize room = screen()->availableSize() * 0.9;
    // On a screen with 1366×728 free, 90% is 1229×655, so the window is 800×640. With 1024×560
    // free, it is 800×504.
    resize(qMin(800, room.width()), qMin(640, room.height()));
    m_browser->setFocus();
}

// Screenshots are wider than a small window: each is drawn at most as wide
// as the page, its height following.
void HelpWindow::fitPictures()
{
    QTextDocument& document = *m_browser->document();
    // The usable width is the viewport less the document margin on both sides, and never below 100
    // pixels: a viewport of 780 with a margin of 4 gives 772.
    const int room = qMax(m_browser->viewport()->width() - 2 * int(document.documentMargin()), 100);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            // The picture is decoded again only to learn its natural width. A narrower picture
            // keeps that width, and a wider one is drawn at the page width.
            const QImage picture = QImage::fromData(
                m_browser->loadResource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray());
            const int width = qMin(picture.width(), room);
            // Images already at the target width are left alone, so a resize that changes nothing
            // does not reformat the document.
            if (qRound(image.width()) == width)
                continue;
            image.setWidth(width);
            // The cursor selects exactly this image fragment, so only its format is replaced.
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    // Runs on every resize, including the one before the window is first shown, so pictures always
    // fit the current width.
    QDialog::resizeEvent(event);
    fitPictures();
}

void ShowHelpWindow(const QString& title, QWidget* parent)
{
    HelpWindow window(title, parent);
    window.exec();
}
