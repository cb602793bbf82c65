#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;

enum class PeriodKind { Day, Year, YearQuarter, YearMonth };

// The period chosen in a picker: the date (day picker), or the year text and
// the quarter or month text ("1" to "4", "1" to "12").
struct PeriodChoice {
    QDate date;
    QString year;
    QString part;
};

// The small modal window that asks for a report period.
class PeriodPicker : public QDialog {
    Q_OBJECT
public:
    // Runs the report of the choice; the picker closes when it returns true.
    using Handler = std::function<bool(const PeriodChoice&)>;

    PeriodPicker(PeriodKind kind, Handler handler, QWidget* parent);

    // With closesFirst the picker closes before the handler runs, whatever it returns.
    void setClosesFirst(bool closesFirst) { m_closesFirst = closesFirst; }

    // Opens a picker modal over the parent and waits until it closes.
    static void Ask(PeriodKind kind, QWidget* parent, Handler handler, bool closesFirst);

private:
    void Confirm();

    PeriodKind m_kind;
    Handler m_handler;
    bool m_closesFirst = false;
    QDateEdit* m_date = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_part = nullptr;
};

// The year texts from the current year down to 2010, newest first.
QStringList ReportYears(int currentYear);
