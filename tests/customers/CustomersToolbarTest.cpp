#include "customers/CustomersWindow.h"
#include "support/OrderFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace {

class CustomersToolbarTest : public OrderFormFixture {};

TEST_F(CustomersToolbarTest, ButtonsStandInTheirOrder)
{
    QStringList names;
    for (QAction* action : ui().工具条2->actions())
        if (!action->objectName().isEmpty())
            names << action->objectName();
    EXPECT_EQ(names, QStringList({"工具条2_历史订单", "工具条2_收入报表", "工具条2_销售统计", "工具条2_客户设置",
                                  "工具条2_商品设置", "工具条2_设置", "工具条2_帮助"}));
}

// 客户设置 from the toolbar; its pop-up item opens the selected customer's
// orders in the history window, owned by the customer window.
TEST_F(CustomersToolbarTest, CustomerWindowOpensTheCustomersOrders)
{
    data.exec("insert into 客户 (电话,姓名,地址) values ('13912345678','张三','人民路8号')");
    QString historyTitle;
    QString historyOwner; // the owner is gone once its window closes: keep its name

    QTimer::singleShot(0, [&] {
        auto* customers = qobject_cast<CustomersWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(customers, nullptr);
        customers->SelectRow(0);
        QTimer::singleShot(0, [&] {
            QWidget* history = QApplication::activeModalWidget();
            ASSERT_NE(history, customers);
            historyTitle = history->windowTitle();
            historyOwner = history->parentWidget() ? history->parentWidget()->objectName() : QString();
            history->close();
        });
        customers->findChild<QMenu*>("菜单")->actions().last()->trigger();
        customers->reject();
    });
    form->findChild<QAction*>("工具条2_客户设置")->trigger();
    EXPECT_EQ(historyTitle, "13912345678 的历史订单");
    EXPECT_EQ(historyOwner, "客户设置");
}

} // namespace
