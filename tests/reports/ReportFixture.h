#pragma once

#include "storage/ReportStore.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QByteArray>
#include <gtest/gtest.h>

// A data folder with orders and lines added by the test, a clock standing in
// June 2016, scripted dialogs, and a temporary folder of its own (so a test
// can tell that no chart file goes there).
class ReportFixture : public ::testing::Test {
protected:
    ReportFixture()
        : clock(QDateTime(QDate(2016, 6, 15), QTime(10, 0, 0))), m_oldTemp(qgetenv("TMPDIR")), store(data.db())
    {
        qputenv("TMPDIR", data.path().toUtf8());
    }
    ~ReportFixture() override
    {
        if (m_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTemp);
    }

    // An order in 存单: its time (2016-05-03 09:30:05) and 实付.
    void addOrder(const QString& time, double paid)
    {
        data.exec(QStringLiteral("insert into 存单 (时间,实付) values ('%1',%2)").arg(time).arg(paid));
    }
    // A line in 存单详单.
    void addLine(const QString& time, const QString& name, double quantity, double amount)
    {
        data.exec(QStringLiteral("insert into 存单详单 (销售时间,菜名,数量,小计) values ('%1','%2',%3,%4)")
                      .arg(time, sqlText(name))
                      .arg(quantity)
                      .arg(amount));
    }

    FakeClock clock;
    ScriptedDialogs dialogs;
    TestDataFolder data;
    QByteArray m_oldTemp;
    ReportStore store;
};
