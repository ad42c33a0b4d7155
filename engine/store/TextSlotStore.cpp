/*
 * Keeps a map of named integers in memory and mirrors it as one text in a slot. Opening decodes
 * the slot's text, and a damaged one is copied aside before the readable values are written back.
 * A change to a single key runs in a fixed order: reload the slot, alter the map, then encode and
 * write the whole text. The last text read or written tells the store whether the slot has changed
 * since, and a flag for a refused write stops reloads from dropping values the slot has not taken.
 */
#include "engine/store/TextSlotStore.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "pourfall-save 1";
constexpr char kHex[] = "0123456789ABCDEF";

// Space is not plain because it separates value from key, and '%' is not because it starts an
// escape.
bool Plain(unsigned char c) { return c > ' ' && c < 0x7f && c != '%'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Refuses the whole key on one bad byte rather than guessing at it: "a%20b" gives "a b", while
// "a%2" and a raw space give nullopt. Lowercase hex is accepted too, though EncodeSave writes
// uppercase.
std::optional<std::string> Unescape(std::string_view text) {
  std::string key;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      key += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (Plain(c)) {
      key += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  return key;
}

std::optional<int> ParseValue(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // The number must fill the text, so "12x", "+5" and a value beyond int are all refused.
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::optional<std::string> MemoryTextSlots::Read(const std::string& name) const {
  auto it = texts.find(name);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

bool MemoryTextSlots::Write(const std::string& name, const std::string& text) {
  if (refuseWrites) return false;
  texts[name] = text;
  return true;
}

std::string EncodeSave(const std::map<std::string, int, std::less<>>& values) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : values) {
    text += std::to_string(value);
    text += ' ';
    for (char ch : key) {
      // Through unsigned char, since a negative char would index kHex out of range; byte 0xC3
      // becomes "%C3".
      const auto c = static_cast<unsigned char>(ch);
      if (Plain(c)) {
        text += ch;
      } else {
        text += {'%', kHex[c >> 4], kHex[c & 0xf]};
      }
    }
    text += '\n';
  }
  return text;
}

DecodedSave DecodeSave(std::string_view text) {
  DecodedSave save;
  const size_t firstEnd = text.find('\n');
  // A first line without its newline counts as no save, even when its words match.
  if (firstEnd == std::string_view::npos || text.substr(0, firstEnd) != kHeader) {
    save.notASave = true;
    save.problem = "not a save";
    return save;
  }
  int bad = 0;
  int firstBad = 0;
  int lineNumber = 1;
  for (size_t at = firstEnd + 1; at < text.size();) {
    ++lineNumber;
    size_t end = text.find('\n', at);
    // A last line without its newline was cut short while being written.
    const bool cut = end == std::string_view::npos;
    if (cut) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(' ');
    std::optional<int> value = space == std::string_view::npos ? std::nullopt : ParseValue(line.substr(0, space));
    // A parsed value implies a space was found, so space + 1 is a valid start; an empty key is
    // allowed.
    std::optional<std::string> key = value ? Unescape(line.substr(space + 1)) : std::nullopt;
    // For a repeated key the first line wins and the later one counts as bad. "A" and "%41" are
    // the same key here, as the test is on the unescaped form.
    if (cut || !key || save.values.count(*key) != 0) {
      if (bad++ == 0) firstBad = lineNumber;
      continue;
    }
    save.values.emplace(std::move(*key), *value);
  }
  if (bad > 0) {
    save.problem = std::to_string(bad) + " line(s) that cannot be read, the first line " + std::to_string(firstBad);
  }
  return save;
}

std::string DamagedSlotName(const TextSlots& slots, const std::string& name, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  const std::string base = name + ".damaged-" + stamp;
  // A second damaged copy within the same second gets "-2", the next "-3", so no earlier copy is
  // overwritten.
  for (int n = 1;; ++n) {
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (!slots.Read(candidate)) return candidate;
  }
}

TextSlotStore::TextSlotStore(std::unique_ptr<TextSlots> slots, std::string name)
    : slots_(std::move(slots)), name_(std::move(name)) {
  if (!slots_->available()) {
    Log::Error(
        "store: the browser keeps nothing here (storage is switched off); progress is kept in memory for "
        "this session only");
    return;
  }
  lastText_ = slots_->Read(name_);
  if (!lastText_) return;
  DecodedSave save = DecodeSave(*lastText_);
  values_ = std::move(save.values);
  if (save.problem.empty()) return;
  const std::string aside = DamagedSlotName(*slots_, name_, LocalNow());
  const bool copied = slots_->Write(aside, *lastText_);
  Log::Warning("store: " + name_ + " is damaged (" + save.problem + "); " +
               (copied ? "copied it to " + aside : std::string("could not copy it aside")) + " and " +
               (save.notASave ? "started a new one" : "kept the values that could be read"));
  // Puts a readable text in the slot, so the next opening does not find the same damage; if
  // refused, AfterFrame tries again.
  Write("rewrite", "the values");
}

void TextSlotStore::Reload() {
  // With a change still unwritten, the map is newer than the slot and reading would undo it.
  if (unwritten_ || !slots_->available()) return;
  std::optional<std::string> text = slots_->Read(name_);
  if (text == lastText_) return;
  // Remembered even when it turns out unreadable, so the same text is not decoded again after each
  // frame.
  lastText_ = std::move(text);
  DecodedSave save = DecodeSave(lastText_.value_or(""));
  // Another copy of the game wrote something this one cannot read: ours stand.
  if (lastText_ && !save.problem.empty()) return;
  // A slot that has vanished decodes to no values, which empties the map.
  values_ = std::move(save.values);
}

void TextSlotStore::Write(const char* action, std::string_view what) {
  if (!slots_->available()) return;
  std::string text = EncodeSave(values_);
  if (slots_->Write(name_, text)) {
    // Our own text becomes the last one seen, so the next Reload does not take it for another
    // copy's change.
    lastText_ = std::move(text);
    unwritten_ = false;
    return;
  }
  // Said once per run of failures, not once per change.
  if (!unwritten_) {
    Log::Error("store: could not " + std::string(action) + " " + std::string(what) + " in " + name_ +
               " (the browser's storage refused it); the change is kept for this session and written once it "
               "takes it");
  }
  unwritten_ = true;
}

std::optional<int> TextSlotStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void TextSlotStore::Store(std::string_view key, int value) {
  Reload();
  values_.insert_or_assign(std::string(key), value);
  Write("save", "key '" + std::string(key) + "'");
}

void TextSlotStore::Add(std::string_view key, int64_t delta) {
  Reload();
  // A missing key counts as 0, so adding 5 to it stores 5.
  values_.insert_or_assign(std::string(key), SaturatingAdd(Find(key).value_or(0), delta));
  Write("add to", "key '" + std::string(key) + "'");
}

void TextSlotStore::Raise(std::string_view key, int value) {
  Reload();
  // A missing key takes the value itself, not the larger of it and 0: raising to -5 stores -5.
  // With 7 held, raising to 3 leaves 7.
  values_.insert_or_assign(std::string(key), std::max(Find(key).value_or(value), value));
  Write("raise", "key '" + std::string(key) + "'");
}

void TextSlotStore::Erase(std::string_view key) {
  Reload();
  auto it = values_.find(key);
  // Nothing changed, so nothing is written.
  if (it == values_.end()) return;
  values_.erase(it);
  Write("delete", "key '" + std::string(key) + "'");
}

void TextSlotStore::EraseAll() {
  // No Reload first, because whatever the slot holds is to go anyway.
  values_.clear();
  Write("delete", "all keys");
}

void TextSlotStore::AfterFrame() {
  if (unwritten_) {
    Write("save", "the values");
  } else {
    Reload();
  }
}

}  // namespace engine
