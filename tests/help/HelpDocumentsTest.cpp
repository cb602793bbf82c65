/*
 * Tests how a help guide reaches the operator: OpenHelpDocument copies the guide carried in the
 * program's resources into the program folder and passes that path to the function installed with
 * SetDocumentOpener. The fixture points the program folder at a temporary one and installs an
 * opener that records each path, so no outside program starts. When the opener reports failure,
 * the guide is shown in the program's own dialog instead, and that dialog's text and pictures are
 * checked. A last test checks the sizes and colours of the default receipt pictures.
 */
#include "common/AppPaths.h"
#include "help/HelpDocuments.h"
#include "help/HelpWindow.h"
#include "support/OnModal.h"
#include "resources/CarriedResources.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextImageFormat>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array, which never equals a carried document.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A temporary program folder and a recording opener, both undone afterwards.
class HelpDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program folder is shared by the whole process, so it is saved here and put back in
        // TearDown.
        previousProgramDir = AppPaths::programDir();
        AppPaths::setProgramDir(dir.path());
        // Reports success, so OpenHelpDocument never falls back to its own window.
        SetDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        // The recording opener captures this fixture; clearing it keeps the opener from outliving
        // the fixture.
        SetDocumentOpener({});
        AppPaths::setProgramDir(previousProgramDir);
    }

    QTemporaryDir dir;
    QString previousProgramDir;
    QStringList opened;
};

struct DocumentCase {
    HelpDocument document;
    const char16_t* fileName;
};

// UTF-16 literals keep the Chinese file names exact on every platform.
const DocumentCase kDocuments[] = {
    {HelpDocument::UserGuide, u"怎样使用软件.docx"},
    {HelpDocument::PrintingGuide, u"打印不了怎么办.docx"},
};

} // namespace

TEST_F(HelpDocumentsTest, WritesTheCarriedDocumentBesideTheProgramAndOpensIt)
{
    for (const DocumentCase& c : kDocuments) {
        SCOPED_TRACE(QString::fromUtf16(c.fileName).toStdString());
        const QString expected = dir.path() + u'/' + QString::fromUtf16(c.fileName);
        opened.clear();

        EXPECT_EQ(OpenHelpDocument(c.document), expected);

        EXPECT_EQ(opened, QStringList{expected});
        const QByteArray written = readFile(expected);
        // The written copy must match the resource byte for byte.
        EXPECT_EQ(written, readFile(QStringLiteral(":/help/") + QString::fromUtf16(c.fileName)));
        // A word-processor package: a zip whose entries include the main document part.
        EXPECT_TRUE(written.startsWith("PK\x03\x04"));
        EXPECT_TRUE(written.contains("word/document.xml"));
        EXPECT_TRUE(written.contains("[Content_Types].xml"));
    }
}

TEST_F(HelpDocumentsTest, OpeningAgainReplacesAnEditedCopy)
{
    const QString path = OpenHelpDocument(HelpDocument::UserGuide);
    const QByteArray carried = readFile(path);
    ASSERT_FALSE(carried.isEmpty());

    // The operator edits the copy (here: makes it longer, then shorter than the original).
    for (const QByteArray& edited : {QByteArray(carried + carried), QByteArray("edited by hand")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(edited);
        file.close();

        EXPECT_EQ(OpenHelpDocument(HelpDocument::UserGuide), path);
        EXPECT_EQ(readFile(path), carried);
    }
    // Three openings: the first one, then one for each edit.
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(HelpDocumentsTest, AFolderThatCannotBeWrittenStillHandsThePathOn)
{
    // The program folder does not exist, so the copy cannot be written; the path is still returned
    // and handed to the opener.
    AppPaths::setProgramDir(dir.path() + QStringLiteral("/missing"));
    const QString path = OpenHelpDocument(HelpDocument::PrintingGuide);
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_FALSE(QFile::exists(path));
}

// A desktop without an application for .docx: the same guide, from the text
// the document is made of, shows in the program's own window, pictures and all.
TEST_F(HelpDocumentsTest, WithNothingToOpenTheDocumentTheGuideShowsInAWindow)
{
    const struct {
        HelpDocument document;
        const char16_t* title;
        const char16_t* passage; // a line of the guide's text
        int pictures;
    } cases[] = {
        {HelpDocument::UserGuide, u"怎样使用软件", u"一、点单窗口和功能键", 3},
        {HelpDocument::PrintingGuide, u"打印不了怎么办", u"一、选择合适的小票打印机", 0},
    };
    // An opener that fails sends OpenHelpDocument to its own dialog.
    SetDocumentOpener([this](const QString& path) {
        opened << path;
        return false;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.title).toStdString());
        bool shown = false;
        // The checks run on the modal dialog that OpenHelpDocument shows, while that call is still
        // waiting for it to close.
        onModal([&](QDialog& dialog) {
            shown = true;
            EXPECT_EQ(dialog.objectName(), QStringLiteral("帮助窗口"));
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(c.title));
            auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("帮助内容"));
            ASSERT_NE(browser, nullptr);
            EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf16(c.passage)));
            int pictures = 0;
            // Pictures are counted by walking every fragment of every block and keeping those
            // whose format is a valid image.
            for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                    if (!image.isValid())
                        continue;
                    ++pictures;
                    const QImage picture = QImage::fromData(
                        browser->loadResource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray());
                    EXPECT_FALSE(picture.isNull()) << image.name().toStdString();
                    // Drawn no wider than the window: narrowed when wider.
                    const double drawn = image.hasProperty(QTextFormat::ImageWidth) ? image.width() : picture.width();
                    EXPECT_LE(drawn, browser->viewport()->width()) << image.name().toStdString();
                }
            }
            EXPECT_EQ(pictures, c.pictures);
            // Clicking 按钮_关闭 must hide the dialog so that OpenHelpDocument can return.
            dialog.findChild<QPushButton*>(QStringLiteral("按钮_关闭"))->click();
            EXPECT_FALSE(dialog.isVisible());
        });
        const QString path = OpenHelpDocument(c.document);
        EXPECT_TRUE(shown);
        // The document is still written out, for a program the operator opens by hand.
        EXPECT_TRUE(QFile::exists(path));
    }
    // Two calls, one per case: the opener is still tried before the dialog appears.
    EXPECT_EQ(opened.size(), 2);
}

TEST(DefaultPicturesTest, LoadAtTheirReceiptSizes)
{
    const struct {
        const char* resource;
        QSize size;
    } pictures[] = {
        {":/pictures/default_top.png", QSize(430, 189)},
        {":/pictures/default_bottom.png", QSize(430, 430)},
    };
    // Registers the carried resources, so the ":/pictures/" paths can load.
    InitCarriedResources();
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.resource);
        const QImage image(QString::fromLatin1(picture.resource));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), picture.size);
        // Black artwork on a white ground: white corners, and some black drawn.
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                black += image.pixel(x, y) == qRgb(0, 0, 0);
        // More than a twentieth of the pixels must be black: for the 430 by 189 top picture, over
        // 4063.
        EXPECT_GT(black, image.width() * image.height() / 20);
    }
}
