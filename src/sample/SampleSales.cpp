#include "sample/SampleSales.h"

#include "common/LogCategories.h"
#include "common/Numbers.h"
#include "storage/OrderStore.h"
#include "storage/Connection.h"

#include <QDate>
#include <random>

namespace {

// Uniform whole numbers from a to b, both included.
class Draw {
public:
    explicit Draw(quint32 seed) : m_engine(seed) {}
    int operator()(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_engine); }

private:
    std::mt19937 m_engine;
};

// The order time as it is written into 时间: "2016/3/5 7:4" is 07:04 on 5 March 2016.
QString orderTimeText(int year, int month, int day, int hour, int minute)
{
    return QString::number(year) + u'/' + QString::number(month) + u'/' + QString::number(day) + u' '
        + QString::number(hour) + u':' + QString::number(minute);
}

// One order of the day, its random draws taken in a fixed order: target,
// hour, minute, lines, destination.
OrderRecord makeOrder(const SampleSalesInputs& inputs, Draw& draw, int number, int month, int day)
{
    const int target = draw(1, 20);
    const int hour = draw(1, 21);
    const QString time = orderTimeText(inputs.year, month, day, hour, draw(1, 59));

    OrderRecord order;
    order.number = QString::number(number);
    order.header = QStringLiteral("饿了么(第1联)");
    order.shopName = QStringLiteral("dediro");
    order.time = time;
    order.discountName = QStringLiteral("无");
    order.discountCount = QStringLiteral("0");
    order.discountAmount = QStringLiteral("0");
    order.payment = QStringLiteral("现金支付");

    double sum = 0;
    while (target - sum > 1e-7) {
        const SampleSalesInputs::Item& item = inputs.items[draw(1, int(inputs.items.size())) - 1];
        order.lines.append({item.name, QStringLiteral("1"), item.unit, item.price});
        sum += textToNumber(item.price);
    }
    const QString total = numberToText(sum);
    order.total = total;
    order.paid = total;
    order.charged = total;

    const int r = draw(1, 100);
    if (r <= inputs.tables.size()) {
        order.table = inputs.tables[r - 1];
    } else {
        const CustomerStore::Row& customer = inputs.customers[draw(1, int(inputs.customers.size())) - 1];
        order.telephone = customer.telephone;
        order.name = customer.name;
        order.address = customer.address;
    }
    return order;
}

} // namespace

QString SampleSalesRefusal(const SampleSalesInputs& inputs)
{
    const bool pricedItem = std::any_of(inputs.items.begin(), inputs.items.end(), [](const auto& item) {
        return textToNumber(item.price) > 1e-7;
    });
    if (!pricedItem)
        return QStringLiteral("没有单价大于0的商品，无法生成随机数据。请先在商品设置中添加商品。");
    if (inputs.customers.isEmpty() && inputs.tables.size() < 100)
        return QStringLiteral("没有客户资料，无法生成外卖订单的随机数据。请先在客户设置中添加客户。");
    return {};
}

SampleSalesResult WriteSampleSales(Connection& db, const SampleSalesInputs& inputs, quint32 seed,
                                   const std::function<bool(int month)>& month)
{
    if (!SampleSalesRefusal(inputs).isEmpty())
        return SampleSalesResult::Failed;
    Draw draw(seed);
    OrderStore store(db);
    Transaction transaction(db);
    if (!transaction.isActive())
        return SampleSalesResult::Failed;
    for (int m = 1; m <= 12; ++m) {
        if (!month(m))
            return SampleSalesResult::Cancelled;
        const int days = QDate(inputs.year, m, 1).daysInMonth();
        for (int d = 1; d <= days; ++d) {
            int number = 0;
            const int dayTarget = draw(120, 310);
            int dayTotal = 0;
            while (dayTotal < dayTarget) {
                const OrderRecord order = makeOrder(inputs, draw, ++number, m, d);
                // An order refused for its own content is left out whole, its
                // header with its lines, and the day goes on as it would with
                // it; a failure of the file (a full disk, say) ends the run,
                // and the transaction takes every order back.
                if (!store.InsertSampleOrder(order)) {
                    if (db.transactionLost() || IsFileFailure(db.lastFailure())) {
                        qCWarning(lcStorage) << "sample data abandoned at" << order.time << ':' << db.lastError();
                        return SampleSalesResult::Failed;
                    }
                    qCWarning(lcStorage) << "sample order" << order.time << number
                                         << "not stored:" << db.lastError();
                }
                dayTotal = truncToInt(dayTotal + textToNumber(order.total));
            }
        }
    }
    return transaction.commit() ? SampleSalesResult::Stored : SampleSalesResult::Failed;
}
