#pragma once

#include <cmath>

// Neumaier's compensated sum: amounts with decimals add up to the sum of
// their values rounded once. Added plainly, ten orders of 0.1 make
// 0.9999999999999999, which the history's truncated totals show as 0.
struct CompensatedSum {
    double sum = 0;
    double carry = 0;

    void add(double x)
    {
        const double t = sum + x;
        carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + carry; }
};
