#include "order/OrderForm.h"

#include "common/AppPaths.h"
#include "widgets/FillComboFromTable.h"
#include "order/DeliveryDetails.h"
#include "order/FieldBehaviour.h"
#include "order/FormScrolling.h"
#include "order/FunctionKeys.h"
#include "order/LineCellDelegate.h"
#include "order/Settling.h"
#include "receipt/PrintPreview.h"
#include "receipt/PrintReceipt.h"
#include "receipt/PrintSettingsWindow.h"
#include "receipt/QtReceiptPrinter.h"
#include "receipt/ReceiptContent.h"
#include "order/ItemLookup.h"
#include "order/OrderClock.h"
#include "order/OrderLines.h"
#include "widgets/RefillingComboBox.h"
#include "common/DateText.h"
#include "widgets/WindowPlacement.h"
#include "common/Dialogs.h"
#include "order/JobStartWatcher.h"
#include "order/OrderDraft.h"
#include "order/OrderFormBinding.h"
#include "storage/engine/Database.h"
#include "storage/OrderStore.h"
#include "storage/NameListStore.h"
#include "storage/TableStore.h"

#include <QCloseEvent>
#include <QGroupBox>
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

const QStringList& paymentMethods()
{
    static const QStringList methods = {
        QStringLiteral("现金支付"), QStringLiteral("微信支付"), QStringLiteral("支付宝支付"),
        QStringLiteral("在线支付"), QStringLiteral("到付"),     QStringLiteral("混合支付"),
        QStringLiteral("预付")};
    return methods;
}

} // namespace

OrderForm::OrderForm(Database& db, int quantityDecimals, QWidget* parent)
    : QWidget(parent), m_db(db), m_settings(db), m_quantityDecimals(quantityDecimals)
{
    setObjectName(QStringLiteral("OrderForm"));
    BuildOrderFormControls(this, m_ui);

    // Goods trade: no table group; the pick list takes its room.
    setWindowTitle(QStringLiteral("Marovell ") + QString::fromUtf16(kVersionText));
    m_ui.分组框4->hide();
    m_ui.分组框1->resize(m_ui.分组框1->width(), m_ui.分组框1->height() + 50);
    m_ui.超级列表框2->resize(m_ui.超级列表框2->width(), m_ui.超级列表框2->height() + 50);

    m_ui.组合框_付款方式->addItems(paymentMethods());
    m_ui.组合框_付款方式->setCurrentIndex(-1);

    m_draft = new OrderDraft(this);
    m_draft->setQuantityDecimals(m_quantityDecimals);
    m_lines = std::make_unique<OrderLines>(*this, *m_draft);
    m_lookup = std::make_unique<ItemLookup>(*this);
    m_draft->setCatalogue(&m_lookup->catalogue());
    m_binding = new OrderFormBinding(*this, *m_draft);
    m_delivery = std::make_unique<DeliveryDetails>(*this);
    m_clock = std::make_unique<OrderClock>(*this);
    m_fieldBehaviour = new FieldBehaviour(*this);
    m_settling = new Settling(*this);
    m_functionKeys = new FunctionKeys(*this);
    m_scrolling = new FormScrolling(*this);
    new WindowPlacement(this);
    m_systemPrinter = std::make_unique<QtReceiptPrinter>(this);
    m_printer = m_systemPrinter.get();
    // Every change of the order redraws the preview, once per change.
    connect(m_draft, &OrderDraft::changed, this, &OrderForm::RefreshPreview);
    connect(m_ui.按钮_预览, &QPushButton::clicked, this, &OrderForm::TogglePreview);

    FillNameBoxes();
    m_delivery->LoadTableList();
    RestoreLastChoices();
    m_draft->setField(OrderField::Number, QString::number(m_clock->NextOrderNumber()));
    m_lines->SetUpGrid();
    m_lookup->LoadMenuCatalogue();
    m_clock->FormatOrderTime();
    ConnectNameBoxRefills();
    m_clock->start();
    m_ui.编辑框_项目代号->setFocus();
    ShowPreview();
}

OrderForm::~OrderForm()
{
    // The preview and the helpers refer to the members below: they go first.
    delete m_preview;
    delete m_functionKeys;
    delete m_settling;
    delete m_fieldBehaviour;
    delete m_binding;
    delete m_scrolling;
}

void OrderForm::setQuantityDecimals(int decimals)
{
    m_quantityDecimals = decimals;
    m_draft->setQuantityDecimals(decimals);
}

bool OrderForm::isModifyMode() const { return m_draft->isModifyMode(); }

bool OrderForm::ReopenOrder(qint64 id, const QString& dateText)
{
    m_settling->ClearForm();
    OrderStore store(m_db);
    const std::optional<OrderStore::StoredOrder> stored = store.ReadOrder(id);
    if (!stored)
        return false;
    m_draft->EnterModifyMode(id, stored->time);
    LoadStoredOrder(stored->order, stored->time, store.ReadOrderLines(id, dateText));
    return true;
}

void OrderForm::LoadStoredOrder(const SavedOrder& o, const QDateTime& time,
                                const QVector<SavedOrderLine>& lines)
{
    // Each write reacts as typing would: 减免金额 runs the totals (nothing
    // yet, the grid is empty), 实付 the payment rule, 电话 the customer
    // lookup, whose name and address the stored ones then replace. The
    // lines are not recalculated: they keep their stored amounts.
    m_draft->setField(OrderField::Number, o.number);
    SelectComboText(m_ui.组合框_票头, o.header);
    SelectComboText(m_ui.组合框_店铺名称, o.shopName);
    m_clock->FormatOrderTime(time);
    SelectComboText(m_ui.组合框_减免, o.discountName);
    m_draft->setField(OrderField::DiscountCount, o.discountCount);
    m_draft->setField(OrderField::DiscountAmount, o.discountAmount);
    m_draft->setField(OrderField::Total, o.total);
    SelectComboText(m_ui.组合框_付款方式, o.payment);
    m_draft->setField(OrderField::Paid, o.paid);
    m_draft->setField(OrderField::Charged, o.charged);
    SelectComboText(m_ui.组合框_桌号, o.table);
    m_draft->setField(OrderField::Telephone, o.telephone);
    m_draft->setField(OrderField::Name, o.name);
    m_draft->setField(OrderField::Address, o.address);
    m_draft->setField(OrderField::Note, o.note);
    QVector<OrderLine> rows;
    for (const SavedOrderLine& line : lines)
        rows.push_back({line.name, line.quantity, line.unit, line.amount});
    m_draft->lines().setRows(rows);
}

ReceiptContent OrderForm::receiptContent() const { return ReceiptContentOf(m_draft->shownOrder()); }

bool OrderForm::PrintOrder(bool afterSettling)
{
    return PrintReceipt(*m_printer, afterSettling ? PrintMode::AfterSettling : PrintMode::PrintOnly,
                        receiptContent(), m_settings, AppPaths::iniPath());
}

bool OrderForm::PrintSettledReceipt(const ReceiptContent& content, const std::function<void()>& jobStarted)
{
    JobStartWatcher watcher(*m_printer, jobStarted);
    return PrintReceipt(watcher, PrintMode::AfterSettling, content, m_settings, AppPaths::iniPath());
}

void OrderForm::OfferAwaitingReceipt()
{
    OrderStore store(m_db);
    const qint64 id = store.AwaitingReceipt();
    if (id == 0)
        return;
    const std::optional<OrderStore::StoredOrder> stored = store.ReadOrder(id);
    if (!stored) {
        store.ClearAwaitingReceipt();
        return;
    }
    const QString question = QStringLiteral("订单 #") + stored->order.number + QStringLiteral("（")
        + dateTimeText(stored->time) + QStringLiteral("）已保存，小票尚未打印。\r\n\r\n是否现在打印？");
    if (!askYesNo(this, question)) {
        store.ClearAwaitingReceipt();
        return;
    }
    SavedOrder order = stored->order;
    order.time = OrderClock::FormatTime(stored->time, m_clock->timeFormat());
    // All its lines: the receipt shows the order as stored.
    order.lines = store.ReadOrderLines(id, dateText(stored->time.date()));
    PrintSettledReceipt(ReceiptContentOf(order), [&store] { store.ClearAwaitingReceipt(); });
}

void OrderForm::ShowPreview()
{
    if (!m_preview) {
        m_preview = new PrintPreview(
            this, m_settings, [this] { return receiptContent(); },
            [this](int key) { m_functionKeys->Dispatch(key); });
        // The toolbar's keys work while the preview has the focus, too.
        m_preview->addActions(m_ui.工具条2->actions());
    }
    m_preview->show(); // showing draws it
}

void OrderForm::TogglePreview()
{
    if (m_preview)
        m_preview->TogglePreview();
    else
        ShowPreview();
}

void OrderForm::OpenPrintSettingsWindow()
{
    PrintSettingsWindow window(m_settings, [this] { RefreshPreview(); }, this);
    window.exec();
}

void OrderForm::RefreshPreview()
{
    if (m_preview && m_preview->isVisible())
        m_preview->RefreshPreview();
}

void OrderForm::ShowReadFailure()
{
    const QString why = StorageFailureText(m_db.lastFailure(), m_db.path());
    m_ui.状态条1->showMessage(why.isEmpty() ? QStringLiteral("数据读取失败。") : why, kReadFailureShownMs);
}

void OrderForm::FillNameBoxes()
{
    NameListStore names(m_db);
    FillComboFromTable(m_ui.组合框_票头, names.ReadNames(NameListKind::ReceiptHeaders));
    FillComboFromTable(m_ui.组合框_店铺名称, names.ReadNames(NameListKind::ShopNames));
    FillComboFromTable(m_ui.组合框_减免, names.ReadNames(NameListKind::Discounts));
}

void OrderForm::ConnectNameBoxRefills()
{
    const std::pair<RefillingComboBox*, NameListKind> nameBoxes[] = {
        {m_ui.组合框_票头, NameListKind::ReceiptHeaders},
        {m_ui.组合框_店铺名称, NameListKind::ShopNames},
        {m_ui.组合框_减免, NameListKind::Discounts},
    };
    // A list that cannot be read keeps the items it has.
    const auto refill = [this](QComboBox* box, const std::optional<QStringList>& names) {
        if (names)
            FillComboFromTable(box, names);
        else
            ShowReadFailure();
    };
    for (const auto& [box, kind] : nameBoxes) {
        connect(box, &RefillingComboBox::aboutToShowPopup, this, [this, refill, box = box, kind = kind] {
            refill(box, NameListStore(m_db).ReadNames(kind));
        });
    }
    connect(m_ui.组合框_桌号, &RefillingComboBox::aboutToShowPopup, this,
            [this, refill] { refill(m_ui.组合框_桌号, TableStore(m_db).ReadTableNames()); });
}

void OrderForm::RestoreLastChoices()
{
    m_clock->ReadTimeFormat();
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
    if (m_placed || event->spontaneous())
        return;
    m_placed = true;
    PlaceOnScreen();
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
    resize(std::min(kOrderFormSize.width() + scrollBar, available.width() - kFrameWidth - previewWidth), height);
    // The two centred together.
    const int pairWidth = width() + kFrameWidth + previewWidth;
    move(available.left() + kFrameWidth / 2 + std::max(0, (available.width() - pairWidth) / 2),
         available.top() + kTitleHeight + std::max(0, (available.height() - height - kFrameHeight) / 2));
}

void OrderForm::closeEvent(QCloseEvent* event)
{
    if (!m_choicesStored) {
        m_choicesStored = true;
        m_clock->stop();
        StoreLastChoices();
        if (m_preview)
            m_preview->close();
    }
    event->accept();
}
