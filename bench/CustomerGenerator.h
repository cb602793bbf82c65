#pragma once

#include "BenchSupport.h"

// Fills 客户 with `count` generated customers: telephones 13000000001 on,
// names from a pool of 5,000 (so a name search finds about count/5000 rows),
// addresses of a few dozen characters.
inline void GenerateCustomers(BenchDataFolder& data, int count)
{
    data.script(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO 客户 (电话, 姓名, 地址, 最近订餐日期, 订餐次数) "
                    "SELECT CAST(13000000000 + i AS TEXT), '客户' || (i % 5000), "
                    "'长沙市岳麓区麓山南路' || (i % 997) || '号' || (i % 31) || '栋' || (i % 17) || '单元', "
                    "'2024-03-07 12:00:00', i % 50 FROM n;")
                    .arg(count));
}
