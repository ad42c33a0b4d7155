#pragma once

#include <memory>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The player's store in a browser: one save text in the page's local
// storage (kept across reloads and closed tabs, per site), written after
// every change. Built into the web build only.
std::unique_ptr<KeyValueStore> OpenBrowserStore();

}  // namespace engine
