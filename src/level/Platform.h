#pragma once

namespace pourfall {

// True when the game was built for Android, where some defaults differ
// (haptics start off).
constexpr bool IsAndroid() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

}  // namespace pourfall
