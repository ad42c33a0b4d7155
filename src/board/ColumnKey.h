#pragma once

#include <string>

namespace pourfall {

// The board's column key: x written with two decimals the way the level
// tools write "0.00". The float is first taken to 7 significant digits (its
// printable precision), then rounded to hundredths half away from zero, so
// 1.005f (stored as 1.00499999...) gives "1.01" and 2.675f gives "2.68".
// A value that shows as zero has no sign: -0.001 and 0.001 share "0.00".
std::string FormatTwoDecimals(float x);

}  // namespace pourfall
