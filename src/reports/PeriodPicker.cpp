/*
 * Asks for the period of a report in a modal dialog and hands the choice to a handler. The
 * constructor builds a date box for the day kind. For the other kinds it builds a year box,
 * followed by a box of quarters or months where needed, all preset from the clock's current date.
 * Confirm reads whichever boxes exist into a PeriodChoice; closesFirst decides whether the dialog
 * closes before the handler runs or only when the handler returns true.
 */
#include "reports/PeriodPicker.h"

#include "common/Clock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // autoDefault is off, so only the button made default in the constructor responds to Enter.
    b->setAutoDefault(false);
    return b;
}

QStringList numbers(int first, int last)
{
    // Both ends are included: numbers(1, 4) gives 1, 2, 3 and 4.
    QStringList texts;
    for (int i = first; i <= last; ++i)
        texts.append(QString::number(i));
    return texts;
}

} // namespace

QStringList ReportYears(int currentYear)
{
    QStringList years;
    // Years run from the current one down to 2010, so index 0, the box's initial choice, is the
    // current year.
    for (int year = currentYear; year >= 2010; --year)
        years.append(QString::number(year));
    // A clock set before 2010 still offers its own year.
    if (years.isEmpty())
        years.append(QString::number(currentYear));
    return years;
}

PeriodPicker::PeriodPicker(PeriodKind kind, Handler handler, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_handler(std::move(handler))
{
    setObjectName(QStringLiteral("PeriodPicker"));
    setFixedSize(380, 188);
    // The date picker has no caption: a blank one, as an empty one would be
    // replaced by the program's name.
    setWindowTitle(kind == PeriodKind::Day ? QStringLiteral(" ") : QStringLiteral("请选择指定时间段"));
    const QDate today = Clock::current().now().date();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择生成报表的时间。"), this));
    auto* fields = new QHBoxLayout;
    layout->addLayout(fields);
    if (kind == PeriodKind::Day) {
        m_date = new QDateEdit(today, this);
        m_date->setObjectName(QStringLiteral("日期框1"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
        fields->addWidget(m_date);
    } else {
        m_year = new QComboBox(this);
        m_year->setObjectName(QStringLiteral("组合框_年选择"));
        m_year->addItems(ReportYears(today.year()));
        fields->addWidget(m_year);
        fields->addWidget(new QLabel(QStringLiteral("年"), this));
        if (kind != PeriodKind::Year) {
            const bool quarter = kind == PeriodKind::YearQuarter;
            m_part = new QComboBox(this);
            m_part->setObjectName(QStringLiteral("组合框_年选择1"));
            m_part->addItems(quarter ? numbers(1, 4) : numbers(1, 12));
            // The current part is preselected. Month 8 gives quarter index (8 - 1) / 3 = 2, the
            // item "3", or month index 7, the item "8".
            m_part->setCurrentIndex(quarter ? (today.month() - 1) / 3 : today.month() - 1);
            fields->addWidget(m_part);
            fields->addWidget(new QLabel(quarter ? QStringLiteral("季度") : QStringLiteral("月"), this));
        }
    }
    fields->addStretch();

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    QPushButton* confirm =
        button(kind == PeriodKind::Day ? QStringLiteral("按钮_确认") : QStringLiteral("按钮2"), QStringLiteral("确认"), this);
    QPushButton* cancel = button(QStringLiteral("按钮_取消"), QStringLiteral("取消"), this);
    // Enter confirms from any box of the picker, Esc cancels it.
    confirm->setDefault(true);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    connect(confirm, &QPushButton::clicked, this, &PeriodPicker::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PeriodPicker::Confirm()
{
    PeriodChoice choice;
    // Only the boxes built for this kind are read; the other fields of the choice keep their
    // defaults.
    if (m_date)
        choice.date = m_date->date();
    if (m_year)
        choice.year = m_year->currentText();
    if (m_part)
        choice.part = m_part->currentText();
    // When closing first, the dialog is accepted before the handler runs, and the handler's result
    // is ignored.
    if (m_closesFirst) {
        accept();
        m_handler(choice);
    } else if (m_handler(choice)) {
        // Reached only when the handler returns true; a false result, such as the income reports
        // give for a period without orders, keeps the dialog open for another choice.
        accept();
    }
}

void PeriodPicker::Ask(PeriodKind kind, QWidget* parent, Handler handler, bool closesFirst)
{
    PeriodPicker picker(kind, std::move(handler), parent);
    picker.setClosesFirst(closesFirst);
    // exec blocks until Confirm accepts or the dialog is rejected; the picker is destroyed when
    // Ask returns.
    picker.exec();
}
