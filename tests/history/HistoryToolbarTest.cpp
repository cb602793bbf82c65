/*
 * Checks the order form's second toolbar: the history button comes first, buttons show text under
 * their icons and every non-separator has an icon, and the button opens a modal history window.
 */
#include "history/HistoryWindow.h"

#include "support/OrderFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolBar>

using HistoryToolbarTest = OrderFormFixture;

TEST_F(HistoryToolbarTest, HistoryComesFirstAndEveryButtonHasItsPicture)
{
    const QList<QAction*> actions = ui().工具条2->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.first()->objectName(), "工具条2_历史订单");
    EXPECT_EQ(actions.first()->text(), "历史订单");
    EXPECT_EQ(ui().工具条2->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    }

    // The button opens the window modally over the form.
    QString opened;
    // trigger() blocks while the modal window runs, so this zero-delay timer fires inside that
    // window's event loop, records its title and rejects it so trigger() can return.
    QTimer::singleShot(0, [&] {
        if (auto* window = qobject_cast<HistoryWindow*>(QApplication::activeModalWidget())) {
            opened = window->windowTitle();
            window->reject();
        }
    });
    actions.first()->trigger();
    EXPECT_EQ(opened, "历史订单");
}
