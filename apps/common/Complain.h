#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "util/MessageText.h"

namespace pourfall {

// A line on standard error, "program: message", the words the message echoes
// (names from the command line, a file's text) made readable first.
inline void Complain(std::string_view program, std::string_view message) {
  std::fprintf(stderr, "%s: %s\n", std::string(program).c_str(), Readable(message).c_str());
}

}  // namespace pourfall
