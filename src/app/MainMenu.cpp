/*
 * Builds the order form's toolbar 工具条2 and its two drop-down menus, and wires each entry to the
 * window or document it opens, passing the form's database, its settings or the form itself.
 * MainMenu is a QObject child of the form and its menus are the form's children, so all of them go
 * with the form. The settings and help buttons pop their menus at fixed points through DropDown.
 * Once the buttons are added, one loop gives every toolbar action its picture, an Alt+digit
 * shortcut and a tooltip. An event filter on two labels opens the help documents on a left-button
 * release.
 */
#include "app/MainMenu.h"

#include "common/AppPaths.h"
#include "customers/CustomersWindow.h"
#include "dbsettings/DatabaseSettingsWindow.h"
#include "help/AboutWindow.h"
#include "help/HelpDocuments.h"
#include "help/SupportWindow.h"
#include "history/HistoryWindow.h"
#include "order/ItemLookup.h"
#include "order/OrderForm.h"
#include "reference/MenuItemsWindow.h"
#include "reference/NameListWindow.h"
#include "reference/QuantityDecimalsWindow.h"
#include "reports/IncomeReportWindow.h"
#include "reports/SalesStatisticsWindow.h"
#include "sample/GenerateSampleSales.h"
#include "backup/BackupWindow.h"

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

namespace {

// The menus drop down at a fixed place below their buttons.
const QPoint kSettingsMenuAt(344, 100);
// Both points are in the form's own coordinates; DropDown maps them to the screen, so the menus
// follow the window when it moves.
const QPoint kHelpMenuAt(426, 100);

// The toolbar buttons' pictures, by the button's name.
QString toolbarIcon(const QString& button)
{
    // Built on the first call and kept. The keys are the object names the constructor gives the
    // toolbar actions, so the two must match.
    static const QHash<QString, QString> icons = {
        {QStringLiteral("工具条2_历史订单"), QStringLiteral(":/icons/history.png")},
        {QStringLiteral("工具条2_收入报表"), QStringLiteral(":/icons/income.png")},
        {QStringLiteral("工具条2_销售统计"), QStringLiteral(":/icons/sales.png")},
        {QStringLiteral("工具条2_客户设置"), QStringLiteral(":/icons/customers.png")},
        {QStringLiteral("工具条2_商品设置"), QStringLiteral(":/icons/items.png")},
        {QStringLiteral("工具条2_设置"), QStringLiteral(":/icons/settings.png")},
        {QStringLiteral("工具条2_帮助"), QStringLiteral(":/icons/help.png")},
    };
    // A name not in the table gives an empty string, which the constructor takes as no picture.
    return icons.value(button);
}

} // namespace

MainMenu::MainMenu(OrderForm& form)
    : QObject(&form), m_form(form), m_settingsMenu(new QMenu(&form)), m_helpMenu(new QMenu(&form))
{
    m_settingsMenu->setObjectName(QStringLiteral("设置菜单"));
    m_settingsMenu->setTitle(QStringLiteral("设置菜单"));
    // Returns a fresh slot for one list kind; kind is copied into it, so each of the three actions
    // opens its own list.
    const auto nameList = [this](NameListKind kind) {
        return [this, kind] { OpenNameListWindow(kind, m_form.database(), &m_form); };
    };
    m_settingsMenu->addAction(QStringLiteral("票头设置"), this, nameList(NameListKind::ReceiptHeaders));
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(QStringLiteral("店名设置"), this, nameList(NameListKind::ShopNames));
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(QStringLiteral("减免设置"), this, nameList(NameListKind::Discounts));
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(QStringLiteral("设置"), this, &MainMenu::OpenQuantityDecimals);
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(QStringLiteral("打印设置"), this, &MainMenu::OpenPrintSettings);
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(QStringLiteral("备份与恢复"), this, [this] { OpenBackupWindow(m_form); });
    m_settingsMenu->addSeparator();
    // The ini path is fetched each time the action fires, not when the menu is built.
    m_settingsMenu->addAction(QStringLiteral("数据库设置"), this,
                              [this] { EditDatabaseSettings(AppPaths::iniPath(), &m_form); });

    m_helpMenu->setObjectName(QStringLiteral("帮助"));
    m_helpMenu->setTitle(QStringLiteral("帮助"));
    // Works like nameList: one slot per support kind, each opening the support window with the
    // form's settings.
    const auto support = [this](SupportWindow::Kind kind) {
        return [this, kind] { ShowSupportWindow(kind, m_form.settings(), &m_form); };
    };
    m_helpMenu->addAction(QStringLiteral("QQ反馈问题或建议"), this, support(SupportWindow::Kind::Feedback));
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("使用教程"), this,
                          [] { OpenHelpDocument(HelpDocument::UserGuide); });
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("无法打印"), this,
                          [] { OpenHelpDocument(HelpDocument::PrintingGuide); });
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("求助技术员"), this, support(SupportWindow::Kind::Technician));
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("软件更新"), this, support(SupportWindow::Kind::Update));
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("关于"), this, [this] { ShowAboutWindow(&m_form); });

    // The loop at the end numbers every action on 工具条2: these seven and any placed there before
    // them.
    QToolBar* toolbar = form.ui().工具条2;
    QAction* history = toolbar->addAction(QStringLiteral("历史订单"));
    history->setObjectName(QStringLiteral("工具条2_历史订单"));
    connect(history, &QAction::triggered, this, [this] { OpenHistoryWindow(m_form); });
    QAction* income = toolbar->addAction(QStringLiteral("收入报表"));
    income->setObjectName(QStringLiteral("工具条2_收入报表"));
    connect(income, &QAction::triggered, this, [this] { OpenIncomeReportWindow(m_form.database(), &m_form); });
    QAction* sales = toolbar->addAction(QStringLiteral("销售统计"));
    sales->setObjectName(QStringLiteral("工具条2_销售统计"));
    connect(sales, &QAction::triggered, this, [this] { OpenSalesStatisticsWindow(m_form.database(), &m_form); });
    QAction* customers = toolbar->addAction(QStringLiteral("客户设置"));
    customers->setObjectName(QStringLiteral("工具条2_客户设置"));
    // The callback lets the customer window open the order history for one telephone number, owned
    // by the widget it passes in.
    connect(customers, &QAction::triggered, this, [this] {
        OpenCustomersWindow(m_form.database(), m_customerSearch, &m_form,
                            [this](QWidget* owner, const QString& telephone) {
                                OpenHistoryWindowForCustomer(m_form, owner, telephone);
                            },
                            m_form.shopChanges());
    });
    QAction* items = toolbar->addAction(QStringLiteral("商品设置"));
    items->setObjectName(QStringLiteral("工具条2_商品设置"));
    connect(items, &QAction::triggered, this, [this] {
        OpenMenuItemsWindow(m_form.database(), &m_form, m_form.shopChanges());
        // Runs once OpenMenuItemsWindow returns and reloads the form's item lookup.
        m_form.lookup().LoadMenuCatalogue();
    });
    QAction* settings = toolbar->addAction(QStringLiteral("设置"));
    settings->setObjectName(QStringLiteral("工具条2_设置"));
    connect(settings, &QAction::triggered, this, [this] { DropDown(m_settingsMenu, kSettingsMenuAt); });
    QAction* help = toolbar->addAction(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("工具条2_帮助"));
    connect(help, &QAction::triggered, this, [this] { DropDown(m_helpMenu, kHelpMenuAt); });

    // The sample-data button hands the whole form to GenerateSampleSales.
    connect(form.ui().按钮_随机数据, &QPushButton::clicked, this, [this] { GenerateSampleSales(m_form); });

    // Every button shows its picture above its caption, and Alt with its
    // place in the row opens it: keys no field of the form uses.
    int place = 0;
    for (QAction* action : toolbar->actions()) {
        const QString icon = toolbarIcon(action->objectName());
        if (!icon.isEmpty())
            action->setIcon(QIcon(icon));
        // place starts at 0, so the first button gets Alt+1; with only these seven, 历史订单 is Alt+1
        // and 帮助 is Alt+7.
        const QKeySequence key(Qt::ALT | Qt::Key(Qt::Key_1 + place++));
        action->setShortcut(key);
        // The tooltip shows the caption and the key in the platform's notation, for instance 历史订单
        // (Alt+1).
        action->setToolTip(action->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
                           + u')');
    }

    // The two labels report their events to eventFilter, which opens the matching document.
    form.ui().标签_使用教程->installEventFilter(this);
    form.ui().标签_无法打印->installEventFilter(this);
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on one of the two labels opens a document; other events and other
    // widgets pass untouched.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_form.ui().标签_使用教程)
            OpenHelpDocument(HelpDocument::UserGuide);
        else if (watched == m_form.ui().标签_无法打印)
            OpenHelpDocument(HelpDocument::PrintingGuide);
    }
    // The event is always passed on, so the labels still receive it.
    return QObject::eventFilter(watched, event);
}

void MainMenu::DropDown(QMenu* menu, const QPoint& at)
{
    // popup does not block, so the menu stays open after this returns.
    menu->popup(m_form.mapToGlobal(at));
    // The first item stands ready for Enter; the arrows walk on from it.
    menu->setActiveAction(menu->actions().value(0));
}

void MainMenu::OpenQuantityDecimals()
{
    // The new decimals are applied only when the question returns a value; otherwise the form
    // keeps its current ones.
    if (const auto decimals = AskQuantityDecimals(m_form.quantityDecimals(), m_form.database(), &m_form))
        m_form.setQuantityDecimals(*decimals);
}

void MainMenu::OpenPrintSettings()
{
    m_form.ShowPreview();
    m_form.OpenPrintSettingsWindow();
}
