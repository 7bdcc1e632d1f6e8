/*
 * Takes the shortest digits that read back as the same double, then places the decimal point
 * itself according to the size of the number. Special values return before any digits are made.
 */
#include "lib/utils/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lib {

std::string numberToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0, so it loses its sign here.
    if (value == 0) return "0";

    std::string sign = value < 0 ? "-" : "";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string sci(buf, res.ptr);  // d.ddde+XX, shortest round-trip digits
    auto ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    int exponent = std::atoi(sci.c_str() + ePos + 1);
    int k = static_cast<int>(digits.size());
    // 1234.5 arrives as "1.2345e+03": digits "12345", k = 5, n = 4, written as "1234.5".
    int n = exponent + 1;  // value = 0.digits × 10^n

    std::string out;
    if (k <= n && n <= 21) {
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // 0.05 has digits "5" and n = -1, so one zero goes between the point and the digit.
        out = "0." + std::string(-n, '0') + digits;
    } else {
        int e = n - 1;
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += e >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(e));
    }
    return sign + out;
}

}
