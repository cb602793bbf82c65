#include "common/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The real quantity prompt over a window with a code box. Keys are given to the
// window the way the window system does while the prompt is not yet mapped and
// focused: aimed at the old window, not at the prompt.
class TypeAheadTest : public ::testing::Test {
protected:
    TypeAheadTest()
    {
        Dialogs::install(nullptr);
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(codeBox);
        layout->addWidget(button);
        window->show();
        codeBox->setFocus();
        QApplication::processEvents();
    }

    QWindow* windowHandle() { return window->windowHandle(); }

    static QInputDialog* promptOver(QWidget* parent)
    {
        for (auto* dialog : parent->window()->findChildren<QInputDialog*>())
            if (dialog->isVisible() && dialog != parent)
                return dialog;
        return nullptr;
    }

    // Runs the prompt; `whileOpen` runs once it is up, and the prompt, if still
    // open after that, is cancelled and noted, so a lost key fails instead of hanging.
    std::optional<QString> prompt(QWidget* parent, const std::function<void()>& whileOpen = {})
    {
        QMetaObject::invokeMethod(
            qApp,
            [this, parent, whileOpen] {
                const QPointer<QInputDialog> dialog = promptOver(parent);
                if (whileOpen)
                    whileOpen();
                QMetaObject::invokeMethod(
                    qApp,
                    [this, dialog] {
                        if (dialog && dialog->isVisible()) {
                            leftOpen = true;
                            dialog->reject();
                        }
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return Dialogs::current().prompt(parent, QStringLiteral("菜品选择"),
                                         QStringLiteral("请输入数量。"), QStringLiteral("1"), true);
    }

    // Through the window system path, where Qt drops keys to a modally blocked window.
    void typeIntoWindow(const QString& keys)
    {
        for (QChar c : keys) {
            if (c == u'\n')
                QTest::keyClick(windowHandle(), Qt::Key_Return);
            else if (c == u'\x1b')
                QTest::keyClick(windowHandle(), Qt::Key_Escape);
            else if (c == u'\b')
                QTest::keyClick(windowHandle(), Qt::Key_Backspace);
            else
                QTest::keyClick(windowHandle(), c.toLatin1());
        }
    }

    // Queued for the window before the prompt opens, as keys typed right after the
    // Enter that opens it wait behind it.
    void queueForWindow(Qt::Key key, const QString& text)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(windowHandle(),
                                        new QKeyEvent(type, key, Qt::NoModifier, text));
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* codeBox = new QLineEdit(QStringLiteral("hs"), window.get());
    QPushButton* button = new QPushButton(QStringLiteral("结账"), window.get());
    bool leftOpen = false;
};

TEST_F(TypeAheadTest, KeysTypedForTheWindowWhilePromptOpensAnswerIt)
{
    struct Case {
        const char* keys;
        std::optional<QString> answer;
    };
    const Case cases[] = {
        {"2\n", QStringLiteral("2")},
        {"25\n", QStringLiteral("25")}, // in order
        {"7\x1b", std::nullopt},        // Esc still cancels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        leftOpen = false;
        const auto answer
            = prompt(window.get(), [&] { typeIntoWindow(QString::fromLatin1(c.keys)); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(codeBox->text(), QStringLiteral("hs"));
        EXPECT_EQ(promptOver(window.get()), nullptr);
    }
}

TEST_F(TypeAheadTest, KeysTypedBehindTheClosingEnterGoBackToTheWindow)
{
    const auto answer = prompt(window.get(), [&] { typeIntoWindow(QStringLiteral("2\n00")); });
    EXPECT_EQ(answer, QStringLiteral("2"));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(codeBox->text(), QStringLiteral("hs00"));
}

TEST_F(TypeAheadTest, KeysQueuedForTheWindowBeforePromptOpensAnswerIt)
{
    queueForWindow(Qt::Key_3, QStringLiteral("3"));
    queueForWindow(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(prompt(window.get()), QStringLiteral("3"));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(codeBox->text(), QStringLiteral("hs"));
}

TEST_F(TypeAheadTest, WindowIgnoresClicksAndShortcutsWhilePromptIsOpen)
{
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), window.get());
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });

    const auto answer = prompt(window.get(), [&] {
        const QPoint centre = button->mapTo(window.get(), button->rect().center());
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, centre);
        QTest::keyClick(windowHandle(), Qt::Key_F5);
        QTest::keyClick(promptOver(window.get())->findChild<QLineEdit*>(), Qt::Key_F5);
        typeIntoWindow(QStringLiteral("4\n"));
    });
    EXPECT_EQ(answer, QStringLiteral("4"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shortcuts, 0);
    // Afterwards the window works again and has the keyboard back.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
}

TEST_F(TypeAheadTest, NestedPromptTakesTheKeysUntilItCloses)
{
    std::optional<QString> inner;
    const auto outer = prompt(window.get(), [&] {
        inner = prompt(promptOver(window.get()), [&] { typeIntoWindow(QStringLiteral("5\n")); });
        typeIntoWindow(QStringLiteral("\b6\n"));
    });
    EXPECT_EQ(inner, QStringLiteral("5"));
    EXPECT_EQ(outer, QStringLiteral("6"));
    EXPECT_FALSE(leftOpen);
}

TEST_F(TypeAheadTest, WindowDeletedUnderThePromptCancelsIt)
{
    const auto answer = prompt(window.get(), [&] { window.reset(); });
    EXPECT_EQ(answer, std::nullopt);
}

} // namespace
