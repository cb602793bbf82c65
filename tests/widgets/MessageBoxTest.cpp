#include "common/Dialogs.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The real message box: Enter gives the default button, a text from the
// database that looks like markup is shown as typed, and a short text leaves
// the box wide enough for its title.
TEST(MessageBoxTest, EnterGivesTheDefaultButtonAndTextsArePlain)
{
    Dialogs::install(nullptr);
    struct Case {
        DialogButtons buttons;
        DialogAnswer defaultButton;
    };
    const Case cases[] = {
        {DialogButtons::YesNo, DialogAnswer::No},
        {DialogButtons::YesNo, DialogAnswer::Yes},
        {DialogButtons::Ok, DialogAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.defaultButton));
        QString shownText;
        Qt::TextFormat format = Qt::AutoText;
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            format = box->textFormat();
            width = box->width();
            titleWidth = WindowPlacement::TitleWidth(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        const DialogAnswer answer = Dialogs::current().message(nullptr, QStringLiteral("修改客户信息时的提示"),
                                                               QStringLiteral("<b>大</b>虾"), DialogIcon::Warning,
                                                               c.buttons, c.defaultButton);
        EXPECT_EQ(answer, c.defaultButton);
        EXPECT_EQ(shownText, QStringLiteral("<b>大</b>虾"));
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_GE(width, titleWidth);
    }
}

} // namespace
