/*
 * Keeps one process-wide map from name to template; a pointer from Find survives later
 * registrations, showing the replacement if its own name is registered again, until Clear.
 */
#include "engine/core/Template.h"

#include <map>

namespace engine {
namespace {

// The transparent comparator lets Find search by string_view without building a string.
std::map<std::string, Template, std::less<>>& Registry() {
  static std::map<std::string, Template, std::less<>> registry;
  return registry;
}

}  // namespace

void Templates::Register(Template t) {
  auto name = t.name;
  Registry()[name] = std::move(t);
}

const Template* Templates::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

void Templates::Clear() { Registry().clear(); }

}  // namespace engine
