#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pourfall {

// Messages quote what they found, but a value can be megabytes long or hold
// control characters: both are made readable here, for every message.
inline constexpr std::size_t kMaxQuotedBytes = 60;
inline constexpr std::size_t kMaxPointerBytes = 120;

// A value quoted as in JSON, control characters escaped, cut after 60 bytes
// with an ellipsis: "teal", "aaaa…".
std::string Quote(std::string_view text);
// Text shown unquoted (a file name, a JSON pointer): control characters
// escaped, cut after `maxBytes` with an ellipsis.
std::string Printable(std::string_view text, std::size_t maxBytes);
// A whole message that echoes what it was given (a command line's words, a
// file name): control characters escaped and bytes that are not UTF-8
// replaced, as in Quote, but its own quotes and backslashes left as written.
std::string Readable(std::string_view message);
// A JSON pointer as shown in messages ("/RequiredColors/0/Amount"); empty for the root.
std::string PointerText(const nlohmann::json::json_pointer& at);

}  // namespace pourfall
