#include "storage/OrderStore.h"

#include "common/Clock.h"
#include "common/DateText.h"
#include "common/LogCategories.h"
#include "common/Numbers.h"
#include "storage/Connection.h"
#include "storage/CustomerStore.h"
#include "storage/SettingsStore.h"
#include "storage/SqlQuoting.h"

namespace {

// A field read as a number and written back, so the statement always holds a valid number.
QString numberField(const QString& text) { return numberToText(textToNumber(text)); }

// The number goes into the statement unquoted: only its integer value may.
QString orderNumberField(const QString& text) { return QString::number(textToInt(text.trimmed())); }

// On a database several tills share, each till marks its own order: a
// till must neither offer nor clear another's receipt.
QString awaitingReceiptKey(const Connection& db)
{
    const QString till = db.till();
    return till.isEmpty() ? QStringLiteral("待打印存单") : QStringLiteral("待打印存单#") + till;
}

QString settledField(const OrderRecord& o)
{
    return isZero(textToNumber(o.charged)) ? QStringLiteral("0") : QStringLiteral("1");
}

// The day whose totals count an order of this time: from after its
// midnight up to and including the next (see ReadDayTotals).
QDate dayOfOrders(const QString& time)
{
    QDateTime t = QDateTime::fromString(time.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = Clock::current().now();
    return t.time() == QTime(0, 0) ? t.date().addDays(-1) : t.date();
}

} // namespace

bool OrderStore::InsertHeader(const OrderRecord& o)
{
    return m_db.execute(
        QStringLiteral("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,"
                       "已付,实付,桌号,电话,姓名,地址,是否结算,备注) values (")
        + orderNumberField(o.number) + u',' + sqlLiteral(o.header) + u',' + sqlLiteral(o.shopName)
        + u',' + sqlLiteral(o.time) + u',' + sqlLiteral(o.discountName) + u','
        + numberField(o.discountCount) + u',' + numberField(o.discountAmount) + u','
        + numberField(o.total) + u',' + sqlLiteral(o.payment) + u',' + numberField(o.paid) + u','
        + numberField(o.charged) + u',' + sqlLiteral(o.table) + u',' + sqlLiteral(o.telephone)
        + u',' + sqlLiteral(o.name) + u',' + sqlLiteral(o.address) + u',' + sqlLiteral(settledField(o))
        + u',' + sqlLiteral(o.note) + u')');
}

std::optional<qint64> OrderStore::InsertOrder(const OrderRecord& order)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return std::nullopt;
    OrderRecord o = order;
    int number = 0;
    if (!m_db.takeOrderNumber(dayOfOrders(o.time), textToInt(o.number.trimmed()), o.numberProposed, &number))
        return std::nullopt;
    o.number = QString::number(number);
    if (!InsertHeader(o))
        return std::nullopt;
    // The new order's ID is the one its own insert produced.
    const qint64 id = m_db.lastInsertId();
    if (!o.settleKey.isEmpty()) {
        // The same settle sent again: the order it stored is the answer.
        qint64 stored = 0;
        if (!m_db.claimSettleKey(o.settleKey, id, &stored))
            return std::nullopt;
        if (stored != 0)
            return stored;
    }
    if (!InsertLines(id, o, o.time) || !MarkAwaitingReceipt(id))
        return std::nullopt;
    if (!o.telephone.isEmpty()) {
        // The customer is a convenience: when it cannot be written the order
        // is still stored, and only the customer's part is undone.
        Savepoint customer(m_db, QStringLiteral("customer"));
        if (!customer.isActive() || !CustomerStore(m_db).CountOrder(o.telephone, o.name, o.address, o.time)
            || !customer.release())
            qCWarning(lcStorage) << "customer of order" << id << "not counted:" << m_db.lastError();
    }
    if (!transaction.commit())
        return std::nullopt;
    return id;
}

std::optional<qint64> OrderStore::InsertSampleOrder(const OrderRecord& o)
{
    // Header and lines together or neither; the caller's transaction stays.
    Savepoint order(m_db, QStringLiteral("sample_order"));
    if (!order.isActive() || !InsertHeader(o))
        return std::nullopt;
    // The lines belong to the order just inserted, never to an earlier one
    // that happens to share its time and number.
    const qint64 id = m_db.lastInsertId();
    if (!InsertLines(id, o, o.time) || !order.release())
        return std::nullopt;
    return id;
}

namespace {

// The columns a change writes alike, from 减免 to 是否结算.
QString chargeAssignments(const OrderRecord& o)
{
    return QStringLiteral(",减免=") + sqlLiteral(o.discountName) + QStringLiteral(",减免份数=")
        + numberField(o.discountCount) + QStringLiteral(",减免金额=") + numberField(o.discountAmount)
        + QStringLiteral(",合计=") + numberField(o.total) + QStringLiteral(",支付方式=") + sqlLiteral(o.payment)
        + QStringLiteral(",已付=") + numberField(o.paid) + QStringLiteral(",实付=") + numberField(o.charged)
        + QStringLiteral(",桌号=") + sqlLiteral(o.table) + QStringLiteral(",电话=") + sqlLiteral(o.telephone)
        + QStringLiteral(",姓名=") + sqlLiteral(o.name) + QStringLiteral(",地址=") + sqlLiteral(o.address)
        + QStringLiteral(",是否结算=") + sqlLiteral(settledField(o));
}

} // namespace

OrderStore::ChangeOutcome OrderStore::ChangeOrder(qint64 id, const std::function<QString(const QString&)>& header,
                                                  bool linesKeepStoredTime, const OrderRecord& o)
{
    const QString idText = QString::number(id);
    Transaction transaction(m_db);
    // An order deleted meanwhile (from another history window) gets no lines without a header.
    if (!transaction.isActive() || !m_db.openQuery(QStringLiteral("Select 时间 from 存单 where ID =") + idText))
        return ChangeOutcome::Failed;
    const bool exists = !m_db.atEnd();
    const QString storedTime = exists ? m_db.text(0) : QString();
    m_db.closeQuery();
    if (!exists)
        return ChangeOutcome::Missing;
    const bool stored = m_db.execute(QStringLiteral("Delete * from 存单详单 where 存单ID =") + idText)
        && m_db.execute(header(idText)) && InsertLines(id, o, linesKeepStoredTime ? storedTime : o.time)
        && transaction.commit();
    return stored ? ChangeOutcome::Stored : ChangeOutcome::Failed;
}

OrderStore::ChangeOutcome OrderStore::ReplaceOrder(qint64 id, const OrderRecord& o)
{
    // The note is not among the columns: a changed order keeps the note it was stored with.
    return ChangeOrder(
        id,
        [&o](const QString& idText) -> QString {
            return QStringLiteral("update 存单 set 编号=") + orderNumberField(o.number) + QStringLiteral(",票头=")
                + sqlLiteral(o.header) + QStringLiteral(",店铺名称=") + sqlLiteral(o.shopName)
                + QStringLiteral(",时间=") + sqlLiteral(o.time) + chargeAssignments(o)
                + QStringLiteral(" where ID =") + idText;
        },
        false, o);
}

OrderStore::ChangeOutcome OrderStore::RewriteOrder(qint64 id, const OrderRecord& o)
{
    // The lines keep the time the order was stored with.
    return ChangeOrder(
        id,
        [&o](const QString& idText) -> QString {
            return QStringLiteral("update 存单 set 票头=") + sqlLiteral(o.header) + QStringLiteral(",店铺名称=")
                + sqlLiteral(o.shopName) + chargeAssignments(o) + QStringLiteral(",备注=") + sqlLiteral(o.note)
                + QStringLiteral(" where ID =") + idText;
        },
        true, o);
}

std::optional<OrderStore::StoredOrder> OrderStore::ReadOrder(qint64 id)
{
    if (!m_db.openQuery(QStringLiteral("Select * from 存单 where ID =") + QString::number(id)))
        return std::nullopt;
    if (m_db.atEnd()) {
        m_db.closeQuery();
        return std::nullopt;
    }
    StoredOrder stored;
    OrderRecord& o = stored.order;
    o.number = m_db.text(QStringLiteral("编号"));
    o.header = m_db.text(QStringLiteral("票头"));
    o.shopName = m_db.text(QStringLiteral("店铺名称"));
    o.time = m_db.text(QStringLiteral("时间"));
    stored.time = m_db.dateTime(QStringLiteral("时间"));
    o.discountName = m_db.text(QStringLiteral("减免"));
    o.discountCount = QString::number(m_db.integer(QStringLiteral("减免份数")));
    o.discountAmount = numberToText(m_db.number(QStringLiteral("减免金额")));
    o.total = singleAmountText(m_db.single(QStringLiteral("合计")));
    o.payment = m_db.text(QStringLiteral("支付方式"));
    o.paid = numberToText(m_db.number(QStringLiteral("已付")));
    o.charged = numberToText(m_db.number(QStringLiteral("实付")));
    o.table = m_db.text(QStringLiteral("桌号"));
    o.telephone = m_db.text(QStringLiteral("电话"));
    o.name = m_db.text(QStringLiteral("姓名"));
    o.address = m_db.text(QStringLiteral("地址"));
    o.note = m_db.text(QStringLiteral("备注"));
    m_db.closeQuery();
    return stored;
}

QVector<OrderLine> OrderStore::ReadOrderLines(qint64 id, const QString& dateText)
{
    QVector<OrderLine> lines;
    if (!m_db.openQuery(QStringLiteral("Select * from 存单详单 where 存单ID =") + QString::number(id)
                        + QStringLiteral(" and format(销售时间,'yyyy年m月d日')='") + sqlText(dateText)
                        + u'\''))
        return lines;
    for (; !m_db.atEnd(); m_db.moveNext()) {
        lines.push_back({m_db.text(QStringLiteral("菜名")), numberToText(m_db.number(QStringLiteral("数量"))),
                         m_db.text(QStringLiteral("单位")),
                         singleAmountText(m_db.single(QStringLiteral("小计")))});
    }
    m_db.closeQuery();
    return lines;
}

qint64 OrderStore::AwaitingReceipt()
{
    return SettingsStore(m_db).ReadSetting(awaitingReceiptKey(m_db)).toLongLong();
}

void OrderStore::ClearAwaitingReceipt() { SettingsStore(m_db).WriteSetting(awaitingReceiptKey(m_db), QString()); }

bool OrderStore::MarkAwaitingReceipt(qint64 id)
{
    SettingsStore settings(m_db);
    const QString key = awaitingReceiptKey(m_db);
    const QString value = QString::number(id);
    return settings.SettingExists(key) ? settings.UpdateSetting(key, value) : settings.InsertSetting(key, value);
}

bool OrderStore::InsertLines(qint64 id, const OrderRecord& o, const QString& time)
{
    for (const OrderLine& line : o.lines) {
        const QString name = line.name.trimmed();
        if (name.isEmpty())
            continue;
        if (!m_db.execute(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (")
                          + QString::number(id) + u',' + sqlLiteral(time) + u',' + sqlLiteral(name)
                          + u',' + numberField(line.quantity.trimmed()) + u','
                          + sqlLiteral(line.unit.trimmed()) + u',' + numberField(line.amount.trimmed())
                          + u')'))
            return false;
    }
    return true;
}

OrderStore::DayTotals OrderStore::ReadDayTotals(const QDate& day)
{
    const QString where = QStringLiteral(" where  时间>cdate('") + dateText(day)
        + QStringLiteral("') and 时间<=cdate('") + dateText(day.addDays(1)) + QStringLiteral("')");
    DayTotals totals;
    if (m_db.openQuery(QStringLiteral("Select max(编号) from 存单") + where)) {
        totals.highestNumber = m_db.integer(0);
        m_db.closeQuery();
    }
    if (m_db.openQuery(QStringLiteral("select count(*) from 存单") + where)) {
        totals.count = m_db.text(0);
        m_db.closeQuery();
    }
    if (m_db.openQuery(QStringLiteral("SELECT sum(实付) FROM 存单") + where)) {
        totals.income = m_db.number(0);
        m_db.closeQuery();
    }
    return totals;
}
