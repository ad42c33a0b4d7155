#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

// dynamic_cast<T*> for the searches that ask every component of many
// objects "are you a T?". Most answers are no, and a failed dynamic_cast
// walks the whole class tree comparing type names; here each concrete class's
// answer is remembered (per thread, engines may run side by side), so only
// the components that are a T pay for the cast.
template <class T, class From>
T* ComponentCast(From* from) {
  if (!from) return nullptr;
  struct Entry {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  constexpr size_t kEntries = 64;
  thread_local Entry known[kEntries];
  const std::type_info* type = &typeid(*from);
  Entry& entry = known[(reinterpret_cast<uintptr_t>(type) >> 4) % kEntries];
  if (entry.type == type) return entry.is ? dynamic_cast<T*>(from) : nullptr;
  T* cast = dynamic_cast<T*>(from);
  entry = {type, cast != nullptr};
  return cast;
}

}  // namespace engine
