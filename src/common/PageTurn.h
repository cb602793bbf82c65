#pragma once

// The turns of a paged list, in the order of their labels: "回首页",
// "上一页", "下一页", "到尾页", "刷新".
enum class PageTurn { First, Previous, Next, Last, Refresh };
