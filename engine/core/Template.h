#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

// Builds a fresh object tree: the build function receives the new root (named
// after the template) and adds its components and children. Nothing it adds
// is created or enabled until the whole tree exists.
struct Template {
  std::string name;
  std::function<void(Object& root)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

// Templates registered by name, so data files can refer to them.
class Templates {
 public:
  // Replaces a template of the same name.
  static void Register(Template t);
  // Null when no template has that name.
  static const Template* Find(std::string_view name);
  static void Clear();
};

}  // namespace engine
