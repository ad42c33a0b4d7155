/*
 * Maps property names to small ids and stores a material's values as a flat list of id and Vec4
 * pairs. The name table is shared by all materials, while values, stamp and write position belong
 * to one.
 */
#include "engine/render/Material.h"

#include <map>

namespace engine {
namespace {

struct PropertyNames {
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, PropertyId, std::less<>> ids;
  std::vector<std::string> names;
};

PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

}  // namespace

PropertyId Material::IdOf(std::string_view name) {
  auto& n = Names();
  auto it = n.ids.find(name);
  if (it != n.ids.end()) return it->second;
  // An id is the name's index in `names`, so entries must never be removed or reordered.
  auto id = static_cast<PropertyId>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Material::NameOf(PropertyId id) {
  static const std::string unknown;
  auto& n = Names();
  return id >= 0 && static_cast<size_t>(id) < n.names.size() ? n.names[id] : unknown;
}

void Material::Set(PropertyId id, Vec4 value) {
  // The stamp changes even when the value written equals the old one.
  stamp_ = NextStamp();
  // A writer sets the same few properties in the same order every frame, so
  // the one after the last written is tried first.
  const size_t n = properties_.size();
  // After writing A, B, C the hint is 3, past the end, so the next A is found at 0.
  size_t at = next_ < n && properties_[next_].id == id ? next_ : 0;
  while (at < n && properties_[at].id != id) ++at;
  if (at == n) properties_.push_back({id, value});
  properties_[at].value = value;
  next_ = at + 1;
}

const Vec4* Material::Find(PropertyId id) const {
  for (auto& p : properties_) {
    if (p.id == id) return &p.value;
  }
  return nullptr;
}

float Material::GetFloat(PropertyId id, float fallback) const {
  const Vec4* v = Find(id);
  return v ? v->x : fallback;
}

Vec4 Material::GetVector(PropertyId id, Vec4 fallback) const {
  const Vec4* v = Find(id);
  return v ? *v : fallback;
}

Color Material::GetColor(PropertyId id, Color fallback) const {
  const Vec4* v = Find(id);
  return v ? Color{v->x, v->y, v->z, v->w} : fallback;
}

}  // namespace engine
