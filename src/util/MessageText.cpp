/*
 * Turns raw text into something fit to show in a message. Quote and Printable first cut the raw
 * bytes, then escape what is left, so no escape is split and the output can exceed the byte limit.
 */
#include "util/MessageText.h"

#include <algorithm>

namespace pourfall {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The first `maxBytes` of `text`, never ending inside a UTF-8 sequence.
std::string_view Cut(std::string_view text, std::size_t maxBytes, bool& cut) {
  cut = text.size() > maxBytes;
  if (!cut) return text;
  // The byte at `end` is the first one dropped: with a limit of 60 and a two-byte character at
  // bytes 59 and 60, `end` steps back to 59 and the whole character goes.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// JSON's own escaping, and DEL, which JSON leaves raw; bytes that are not
// UTF-8 become U+FFFD.
std::string Escaped(std::string_view text) {
  std::string escaped =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (size_t at = escaped.find('\x7f'); at != std::string::npos; at = escaped.find('\x7f', at)) {
    escaped.replace(at, 1, "\\u007f");
  }
  return escaped;
}

}  // namespace

std::string Quote(std::string_view text) {
  bool cut = false;
  std::string quoted = Escaped(Cut(text, kMaxQuotedBytes, cut));
  // Goes in before the closing quote.
  if (cut) quoted.insert(quoted.size() - 1, kEllipsis);
  return quoted;
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
  bool cut = false;
  std::string escaped = Escaped(Cut(text, maxBytes, cut));
  std::string shown = escaped.substr(1, escaped.size() - 2);  // without the quotes
  if (cut) shown += kEllipsis;
  return shown;
}

std::string Readable(std::string_view message) {
  std::string shown;
  // Each stretch between quotes and backslashes is escaped with its own length as the limit, so
  // nothing is cut.
  for (size_t start = 0; start <= message.size();) {
    size_t end = std::min(message.find_first_of("\"\\", start), message.size());
    shown += Printable(message.substr(start, end - start), end - start);
    if (end < message.size()) shown += message[end];
    start = end + 1;
  }
  return shown;
}

std::string PointerText(const nlohmann::json::json_pointer& at) { return Printable(at.to_string(), kMaxPointerBytes); }

}  // namespace pourfall
