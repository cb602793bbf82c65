#pragma once

#include <QDate>
#include <optional>
#include <utility>

class QWidget;

// 请选择指定时间: one date; nullopt when the window was closed without 确认.
std::optional<QDate> AskHistoryDay(QWidget* owner);
// 请选择指定时间段: a first and a last date, the first not later than the last.
std::optional<std::pair<QDate, QDate>> AskHistoryPeriod(QWidget* owner);
