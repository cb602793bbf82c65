#pragma once

class OrderForm;

// The button 按钮_随机数据: after the operator's yes, fills the current year
// with invented settled orders, behind a modal progress dialog that can
// cancel the run. A copy of the database is kept beside it first.
void GenerateSampleSales(OrderForm& form);
