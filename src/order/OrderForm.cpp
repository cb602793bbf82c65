/*
 * Builds the main order window and wires its helpers around one order session. The constructor
 * lays out the controls and creates the session with a system printer. It then hands the session's
 * draft to the helpers for lines, lookup, binding, delivery, clock, fields and keys, which keep
 * references to the form's controls and draft, so the session must exist before any of them. After
 * wiring, the name lists are filled and the last choices restored before the first order starts;
 * the clock and the preview come last. The name boxes refill from storage when opened or when
 * another till changes them, and closing stops the clock and stores the choices once.
 */
#include "order/OrderForm.h"

#include "common/AppPaths.h"
#include "widgets/ChangeRefresh.h"
#include "widgets/FillComboFromTable.h"
#include "order/DeliveryDetails.h"
#include "order/FieldBehaviour.h"
#include "order/FormScrolling.h"
#include "order/FunctionKeys.h"
#include "order/LineCellDelegate.h"
#include "receipt/PrintPreview.h"
#include "receipt/PrintSettingsWindow.h"
#include "receipt/QtReceiptPrinter.h"
#include "receipt/ReceiptContent.h"
#include "order/ItemLookup.h"
#include "order/OrderClock.h"
#include "order/OrderLines.h"
#include "widgets/RefillingComboBox.h"
#include "common/Numbers.h"
#include "widgets/WindowPlacement.h"
#include "common/Dialogs.h"
#include "session/OrderSession.h"
#include "order/OrderFormBinding.h"
#include "storage/Connection.h"
#include "storage/NameListStore.h"
#include "storage/TableStore.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QShowEvent>
#include <QToolBar>
#include <QTreeView>

namespace {

// How long the status line tells that a list or a customer could not be read.
constexpr int kReadFailureShownMs = 10000;

// The fixed payment choices, built on the first call and kept for the program's life, so the
// returned reference stays valid.
const QStringList& paymentMethods()
{
    static const QStringList methods = {
        QStringLiteral("现金支付"), QStringLiteral("微信支付"), QStringLiteral("支付宝支付"),
        QStringLiteral("在线支付"), QStringLiteral("到付"),     QStringLiteral("混合支付"),
        QStringLiteral("预付")};
    return methods;
}

} // namespace

OrderForm::OrderForm(Connection& db, int quantityDecimals, QWidget* parent)
    : QWidget(parent), m_db(db), m_settings(db), m_quantityDecimals(quantityDecimals)
{
    setObjectName(QStringLiteral("OrderForm"));
    BuildOrderFormControls(this, m_ui);

    // Goods trade: no table group; the pick list takes its room.
    setWindowTitle(QStringLiteral("Marovell ") + QString::fromUtf16(kVersionText));
    m_ui.分组框4->hide();
    // The 50 pixels are the hidden group's height; the group and the list inside it grow alike, so
    // the list keeps its place in the group.
    m_ui.分组框1->resize(m_ui.分组框1->width(), m_ui.分组框1->height() + 50);
    m_ui.超级列表框2->resize(m_ui.超级列表框2->width(), m_ui.超级列表框2->height() + 50);

    m_ui.组合框_付款方式->addItems(paymentMethods());
    // Index -1 leaves no payment chosen, so the box shows empty text until RestoreLastChoices or
    // the operator picks one.
    m_ui.组合框_付款方式->setCurrentIndex(-1);

    // The form owns the default printer; the session is given a reference to it, so it must live
    // as long as the session can print with it.
    m_systemPrinter = std::make_unique<QtReceiptPrinter>(this);
    m_session = new OrderSession(m_db, *m_systemPrinter, this);
    m_session->setDialogParent(this);
    OrderDraft& draft = m_session->draft();
    // The draft has its quantity decimals before the line grid and the lookup are built on it.
    draft.setQuantityDecimals(m_quantityDecimals);
    m_lines = std::make_unique<OrderLines>(*this, m_ui, draft);
    m_lookup = std::make_unique<ItemLookup>(*this, m_ui, m_db, *m_lines);
    // The catalogue belongs to the lookup; the draft only points at it, so the lookup must outlive
    // the draft's use of it.
    draft.setCatalogue(&m_lookup->catalogue());
    // The binding is created after the boxes have their payment items and before
    // RestoreLastChoices, so restored choices reach the draft through its signals.
    m_binding = new OrderFormBinding(*this, m_ui, draft);
    m_delivery = std::make_unique<DeliveryDetails>(m_ui, draft, m_db, [this] { ShowReadFailure(); });
    m_clock = std::make_unique<OrderClock>(*this, m_ui, *m_session);
    m_fieldBehaviour = new FieldBehaviour(*this, m_ui);
    m_functionKeys = new FunctionKeys(*this, m_ui, *m_session, *m_lines);
    m_scrolling = new FormScrolling(*this, m_ui);
    new WindowPlacement(this);
    // Connected before StartFirstOrder so the first order's totals and signals already reach the
    // status bar and fields.
    ConnectSession();

    FillNameBoxes();
    m_delivery->LoadTableList();
    RestoreLastChoices();
    m_session->StartFirstOrder();
    m_lines->SetUpGrid();
    m_lookup->LoadMenuCatalogue();
    ConnectNameBoxRefills();
    m_clock->start();
    m_ui.编辑框_项目代号->setFocus();
    ShowPreview();
}

OrderForm::~OrderForm()
{
    // The preview and the helpers refer to the members below: they go first.
    delete m_preview;
    // The remaining unique_ptr helpers are destroyed after this body in reverse declaration order:
    // clock, delivery, lookup, lines, then the system printer.
    delete m_functionKeys;
    delete m_fieldBehaviour;
    delete m_binding;
    delete m_scrolling;
}

void OrderForm::setQuantityDecimals(int decimals)
{
    m_quantityDecimals = decimals;
    // Keeps the form's value and the draft's value the same; both are read elsewhere.
    m_session->draft().setQuantityDecimals(decimals);
}

OrderDraft& OrderForm::draft() { return m_session->draft(); }

bool OrderForm::isModifyMode() const { return m_session->draft().isModifyMode(); }

bool OrderForm::ReopenOrder(qint64 id, const QString& dateText) { return m_session->ReopenOrder(id, dateText); }

void OrderForm::OfferAwaitingReceipt() { m_session->OfferAwaitingReceipt(); }

// The pointer must not be null: it is dereferenced here.
void OrderForm::setReceiptPrinter(ReceiptPrinter* printer) { m_session->setPrinter(*printer); }

void OrderForm::ConnectSession()
{
    const auto showDayTotals = [this] {
        const OrderStore::DayTotals& totals = m_session->dayTotals();
        // The count is joined to the label as text, while the income goes through numberToText.
        m_ui.状态条1_今日数量->setText(QStringLiteral("今日打单数量：") + totals.count);
        m_ui.状态条1_今日收入->setText(QStringLiteral("今日收入总额：") + numberToText(totals.income));
    };
    connect(m_session, &OrderSession::dayTotalsChanged, this, showDayTotals);
    // After a clear, the caret goes back to the item code box, ready for the next order.
    connect(m_session, &OrderSession::cleared, this, [this] { m_ui.编辑框_项目代号->setFocus(); });
    // The message is shown with no timeout, so it stays until printing ends and clears it.
    connect(m_session, &OrderSession::printingChanged, this, [this](bool printing) {
        if (printing)
            m_ui.状态条1->showMessage(QStringLiteral("正在打印…"));
        else
            m_ui.状态条1->clearMessage();
    });
    // A reopened order's header, shop, discount, payment and table are
    // chosen from the lists, as the operator would; the lists write the draft.
    m_session->setChoiceSelector([this](OrderField field, const QString& text) {
        // Fields with no entry in this table are ignored by the selector.
        const std::pair<OrderField, QComboBox*> boxes[] = {
            {OrderField::Header, m_ui.组合框_票头},      {OrderField::ShopName, m_ui.组合框_店铺名称},
            {OrderField::DiscountName, m_ui.组合框_减免}, {OrderField::Payment, m_ui.组合框_付款方式},
            {OrderField::Table, m_ui.组合框_桌号},
        };
        for (const auto& [f, box] : boxes)
            if (f == field)
                SelectComboText(box, text);
    });
    connect(m_ui.按钮_打单结算, &QPushButton::clicked, m_session, &OrderSession::SettleOrder);
    connect(m_ui.按钮_打单结算1, &QPushButton::clicked, m_session, &OrderSession::PrintOnly);
    connect(m_ui.按钮_清空, &QPushButton::clicked, m_session, &OrderSession::AskClear);
    // Every change of the order redraws the preview, once per change.
    connect(&m_session->draft(), &OrderDraft::changed, this, &OrderForm::RefreshPreview);
    connect(m_ui.按钮_预览, &QPushButton::clicked, this, &OrderForm::TogglePreview);
}

void OrderForm::ShowPreview()
{
    if (!m_preview) {
        // Built once. Its callbacks read the receipt from the session on each draw and pass
        // function keys to FunctionKeys, so the F-keys also work from the preview. m_preview is a
        // QPointer, so it becomes null if the preview is destroyed, and the next call builds a new
        // one.
        m_preview = new PrintPreview(
            this, m_settings, [this] { return m_session->receiptContent(); },
            [this](int key) { m_functionKeys->Dispatch(key); });
        // The toolbar's keys work while the preview has the focus, too.
        m_preview->addActions(m_ui.工具条2->actions());
    }
    m_preview->show(); // showing draws it
}

void OrderForm::TogglePreview()
{
    // An existing preview shows or hides itself; only a missing one is created.
    if (m_preview)
        m_preview->TogglePreview();
    else
        ShowPreview();
}

void OrderForm::OpenPrintSettingsWindow()
{
    // Modal and on the stack: each settings change redraws the preview through the first callback,
    // and the window is gone when exec returns.
    PrintSettingsWindow window(
        m_settings, [this] { RefreshPreview(); }, [this] { return m_session->receiptContent(); }, this);
    window.exec();
}

void OrderForm::RefreshPreview()
{
    // A hidden preview is not redrawn; it draws when it is shown again.
    if (m_preview && m_preview->isVisible())
        m_preview->RefreshPreview();
}

void OrderForm::ShowReadFailure()
{
    // The text comes from the connection's last failure and its location; an empty text falls back
    // to a general message shown for ten seconds.
    const QString why = StorageFailureText(m_db.lastFailure(), m_db.location());
    m_ui.状态条1->showMessage(why.isEmpty() ? QStringLiteral("数据读取失败。") : why, kReadFailureShownMs);
}

std::array<std::pair<RefillingComboBox*, NameListKind>, 3> OrderForm::nameBoxes() const
{
    // The table box is not among these: its list comes from TableStore and is refilled separately.
    return {{
        {m_ui.组合框_票头, NameListKind::ReceiptHeaders},
        {m_ui.组合框_店铺名称, NameListKind::ShopNames},
        {m_ui.组合框_减免, NameListKind::Discounts},
    }};
}

void OrderForm::FillNameBoxes()
{
    NameListStore names(m_db);
    for (const auto& [box, kind] : nameBoxes())
        FillComboFromTable(box, names.ReadNames(kind));
}

void OrderForm::ConnectNameBoxRefills()
{
    // A list that cannot be read keeps the items it has.
    const auto refill = [this](QComboBox* box, const std::optional<QStringList>& names) {
        if (names)
            FillComboFromTable(box, names);
        else
            ShowReadFailure();
    };
    for (const auto& [box, kind] : nameBoxes()) {
        // The structured bindings are copied through init-captures, since lambdas cannot capture
        // them directly before C++20.
        connect(box, &RefillingComboBox::aboutToShowPopup, this, [this, refill, box = box, kind = kind] {
            // Reading when the popup is about to open lets the list show what other tills stored
            // since the last read.
            refill(box, NameListStore(m_db).ReadNames(kind));
        });
    }
    connect(m_ui.组合框_桌号, &RefillingComboBox::aboutToShowPopup, this,
            [this, refill] { refill(m_ui.组合框_桌号, TableStore(m_db).ReadTableNames()); });
}

void OrderForm::RefreshNameBoxes()
{
    // A choice another till removed stays chosen until the list is opened:
    // the order on the form changes only by the operator's hand.
    NameListStore store(m_db);
    for (const auto& [box, kind] : nameBoxes()) {
        const std::optional<QStringList> names = store.ReadNames(kind);
        // For example, a shop box showing a name the new list no longer has is left alone; an
        // empty box, or one whose text is still listed, is refilled. A failed read leaves every
        // box as it is.
        if (names && (box->currentText().isEmpty() || names->contains(box->currentText())))
            FillComboFromTable(box, names);
    }
}

void OrderForm::WatchShopChanges(ShopChanges& changes)
{
    // Kept so that windows opened later from the form can follow the same changes through
    // shopChanges().
    m_changes = &changes;
    RefreshOnChange(this, &changes, &ShopChanges::ordersChanged, [this] { m_session->FollowOtherTills(); });
    RefreshOnChange(this, &changes, &ShopChanges::itemsChanged, [this] { m_lookup->RefreshMenuCatalogue(); });
    RefreshOnChange(this, &changes, &ShopChanges::namesChanged, [this] { RefreshNameBoxes(); });
}

void OrderForm::RestoreLastChoices()
{
    // These keys must match those StoreLastChoices writes; the table and the delivery fields are
    // not kept.
    SelectComboText(m_ui.组合框_票头, m_settings.ReadSetting(QStringLiteral("票头")));
    SelectComboText(m_ui.组合框_店铺名称, m_settings.ReadSetting(QStringLiteral("店铺名称")));
    SelectComboText(m_ui.组合框_减免, m_settings.ReadSetting(QStringLiteral("减免")));
    m_ui.编辑框_减免份数->setText(m_settings.ReadSetting(QStringLiteral("减免份数")));
    m_ui.编辑框_减免金额->setText(m_settings.ReadSetting(QStringLiteral("减免金额")));
    SelectComboText(m_ui.组合框_付款方式, m_settings.ReadSetting(QStringLiteral("付款方式")));
}

void OrderForm::StoreLastChoices()
{
    m_settings.WriteSetting(QStringLiteral("票头"), m_ui.组合框_票头->currentText());
    m_settings.WriteSetting(QStringLiteral("店铺名称"), m_ui.组合框_店铺名称->currentText());
    m_settings.WriteSetting(QStringLiteral("减免"), m_ui.组合框_减免->currentText());
    m_settings.WriteSetting(QStringLiteral("减免份数"), m_ui.编辑框_减免份数->text());
    m_settings.WriteSetting(QStringLiteral("减免金额"), m_ui.编辑框_减免金额->text());
    m_settings.WriteSetting(QStringLiteral("付款方式"), m_ui.组合框_付款方式->currentText());
}

void OrderForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placement runs once, on the first show the program asks for; spontaneous shows come from the
    // window system, such as restoring a minimized window.
    if (m_placed || event->spontaneous())
        return;
    m_placed = true;
    PlaceOnScreen();
    // The docked preview moves to the form's new place.
    if (m_preview && m_preview->isVisible())
        m_preview->FollowOrderForm();
}

void OrderForm::PlaceOnScreen()
{
    // The window's frame is not known before it is first shown, and the
    // place given is that of its inside: room is kept for a title bar and
    // borders.
    constexpr int kFrameWidth = 8;
    constexpr int kTitleHeight = 30;
    constexpr int kFrameHeight = kTitleHeight + 8;
    const QRect available = screen()->availableGeometry();
    const int height = std::min(kOrderFormSize.height(), available.height() - kFrameHeight);
    // A page that scrolls up and down needs the room of its scroll bar beside it.
    const int scrollBar = height < kOrderFormSize.height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    setMaximumWidth(kOrderFormSize.width() + scrollBar);
    // The preview docked beside it keeps its room on the screen: a window
    // manager would push it back onto the screen, and the form with it.
    const int previewWidth = m_preview ? m_preview->width() + kFrameWidth : 0;
    // For example, with an 800 by 720 design, a 1366 by 728 area and a 300-pixel preview: height
    // is min(720, 690) = 690, so a 17-pixel scroll bar makes the width 817, and min(817, 1366 − 8
    // − 308) keeps 817.
    resize(std::min(kOrderFormSize.width() + scrollBar, available.width() - kFrameWidth - previewWidth), height);
    // The two centred together.
    const int pairWidth = width() + kFrameWidth + previewWidth;
    // Continuing the example: pairWidth is 817 + 8 + 308 = 1133, x is 4 + (1366 − 1133) / 2 = 120,
    // and y is 30 + max(0, 0) = 30.
    move(available.left() + kFrameWidth / 2 + std::max(0, (available.width() - pairWidth) / 2),
         available.top() + kTitleHeight + std::max(0, (available.height() - height - kFrameHeight) / 2));
}

void OrderForm::closeEvent(QCloseEvent* event)
{
    // The guard makes a second close event skip the work; the event is accepted either way.
    if (!m_choicesStored) {
        m_choicesStored = true;
        m_clock->stop();
        StoreLastChoices();
        if (m_preview)
            m_preview->close();
    }
    event->accept();
}
