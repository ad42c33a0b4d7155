/*
 * Opens a key-value store whose text is kept in the page's localStorage. OpenBrowserStore hands a
 * LocalStorageSlots to a TextSlotStore, and the slots call small JavaScript functions that catch
 * exceptions and report them as plain return values.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/store/TextSlotStore.h"

namespace engine {
namespace {

// Local storage throws when switched off (some private modes) or full.
// JavaScript, not C++: the formatter would split its operators.
// clang-format off
EM_JS(int, pourfall_storage_available, (), {
  try {
    var probe = 'pourfall.probe';
    // A real write is tried because storage can be present and still refuse one.
    localStorage.setItem(probe, probe);
    localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// Returns a malloc'd, zero-terminated UTF-8 copy that the caller must free, or 0 both for a
// missing key and for a read that threw.
EM_JS(char*, pourfall_storage_read, (const char* name), {
  var text = null;
  try {
    text = localStorage.getItem(UTF8ToString(name));
  } catch (e) {
  }
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(int, pourfall_storage_write, (const char* name, const char* text), {
  try {
    localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

class LocalStorageSlots final : public TextSlots {
 public:
  // Probed once here; a later failure shows in Write's result, not in available().
  LocalStorageSlots() : available_(pourfall_storage_available() != 0) {}
  bool available() const override { return available_; }

  std::optional<std::string> Read(const std::string& name) const override {
    char* text = pourfall_storage_read(name.c_str());
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
  }

  bool Write(const std::string& name, const std::string& text) override {
    return pourfall_storage_write(name.c_str(), text.c_str()) != 0;
  }

 private:
  bool available_;
};

}  // namespace

std::unique_ptr<KeyValueStore> OpenBrowserStore() {
  return std::make_unique<TextSlotStore>(std::make_unique<LocalStorageSlots>(), "pourfall.save");
}

}  // namespace engine
