/*
 * Modal date pickers for the history's day and period filters. Each builds a form dialog whose
 * date boxes start at the clock's current date, with a default 确认 button. An optional result stays
 * empty unless the dialog was accepted. The period dialog only accepts when the first date is not
 * after the last.
 */
#include "history/HistoryFilterDialogs.h"

#include "common/Clock.h"
#include "common/Dialogs.h"

#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QPushButton>

namespace {

QDateEdit* addDateBox(QDialog& dialog, QFormLayout& layout, const char* name, const QString& label)
{
    // The starting date comes from Clock::current(), not from the system clock directly.
    auto* box = new QDateEdit(Clock::current().now().date(), &dialog);
    box->setObjectName(QString::fromUtf8(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    layout.addRow(label, box);
    return box;
}

QPushButton* addConfirm(QDialog& dialog, QFormLayout& layout)
{
    auto* confirm = new QPushButton(QStringLiteral("确认"), &dialog);
    confirm->setObjectName(QStringLiteral("按钮_确认"));
    // As the default button, 确认 is pressed by Enter inside a date box.
    confirm->setDefault(true);
    layout.addRow(confirm);
    return confirm;
}

} // namespace

std::optional<QDate> AskHistoryDay(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("请选择指定时间"));
    dialog.setWindowTitle(QStringLiteral("请选择指定时间"));
    QFormLayout layout(&dialog);
    QDateEdit* day = addDateBox(dialog, layout, "日期框1", QString());
    QObject::connect(addConfirm(dialog, layout), &QPushButton::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The box belongs to the dialog, which still exists here, so its date can be read.
    return day->date();
}

std::optional<std::pair<QDate, QDate>> AskHistoryPeriod(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("请选择指定时间段"));
    dialog.setWindowTitle(QStringLiteral("请选择指定时间段"));
    QFormLayout layout(&dialog);
    QDateEdit* from = addDateBox(dialog, layout, "日期框1", QStringLiteral("从"));
    QDateEdit* to = addDateBox(dialog, layout, "日期框2", QStringLiteral("到"));
    QObject::connect(addConfirm(dialog, layout), &QPushButton::clicked, &dialog, [&] {
        // Equal dates are accepted and select the same orders as a single day. An inverted range
        // keeps the dialog open after the message.
        if (from->date() > to->date()) {
            showMessage(&dialog, QStringLiteral("起始日期不能大于结束日期。"), DialogIcon::Information,
                        QStringLiteral("提示"));
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(from->date(), to->date());
}
