#include "board/ColumnKey.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pourfall {

std::string FormatTwoDecimals(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";

  // Seven significant digits, correctly rounded: "-d.dddddde+XX".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(x));
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits(1, *p++);
  ++p;  // the decimal point
  while (*p >= '0' && *p <= '9') digits += *p++;
  const int exponent = std::atoi(p + 1);  // p is at 'e'

  // The decimal point sits after `point` digits; pad so that there are whole
  // digits and three decimals, the third deciding the rounding.
  int point = exponent + 1;
  if (point <= 0) {
    digits.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  const size_t upoint = static_cast<size_t>(point);
  if (digits.size() < upoint + 3) digits.append(upoint + 3 - digits.size(), '0');
  const bool roundUp = digits[upoint + 2] >= '5';
  digits.resize(upoint + 2);
  size_t intDigits = upoint;
  if (roundUp) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(0, 1, '1');
      ++intDigits;
    } else {
      ++digits[i - 1];
    }
  }

  size_t lead = 0;
  while (lead + 1 < intDigits && digits[lead] == '0') ++lead;
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out = negative && !zero ? "-" : "";
  out.append(digits, lead, intDigits - lead);
  out += '.';
  out.append(digits, intDigits, 2);
  return out;
}

}  // namespace pourfall
