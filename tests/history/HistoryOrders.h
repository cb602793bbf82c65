#pragma once

#include "support/TestDataFolder.h"

#include <QString>
#include <gtest/gtest.h>

// Stored orders for the history tests.
namespace history_test {

// `count` orders with IDs 1..count, 合计 and 实付 1 each, one line each,
// one minute apart from 2024-03-01 08:00 on; every third a delivery order.
inline void InsertOrders(TestDataFolder& data, int count)
{
    ASSERT_TRUE(data.db().executeScript(
        QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<%1) "
            "INSERT INTO 存单 (ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) "
            "SELECT x,x,'','',datetime('2024-03-01 08:00:00','+'||x||' minutes'),'',0,0,1,'现金支付',1,1,'',"
            "CASE WHEN x%3=0 THEN '1380000'||x ELSE '' END,'',CASE WHEN x%3=0 THEN '路'||x ELSE '' END,1,'' FROM n;"
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<%1) "
            "INSERT INTO 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) "
            "SELECT x,datetime('2024-03-01 08:00:00','+'||x||' minutes'),'茄子豆角',1,'份',1 FROM n;")
            .arg(count)))
        << data.db().lastError().toStdString();
}

// One order through the program's own insert statement; returns its ID.
inline QString InsertOrder(TestDataFolder& data, const QString& time, const QString& total,
                           const QString& charged, const QString& telephone = QString(),
                           const QString& address = QString())
{
    data.exec(QStringLiteral("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,"
                             "桌号,电话,姓名,地址,是否结算,备注) values (1,'','','%1','',0,0,%2,'现金支付',0,%3,'','%4',"
                             "'','%5','1','')")
                  .arg(time, total, charged, telephone, address));
    return data.scalar(QStringLiteral("select max(ID) from 存单"));
}

} // namespace history_test
