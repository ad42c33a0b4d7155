/*
 * Keeps the object tree consistent while objects are activated, moved to another parent or given
 * components. Parent and child links are changed together, and each such change stamps a new
 * hierarchy version up the chain of ancestors. The engine is called when an object's effective
 * activity changes, which depends on its own flag and on those of all its ancestors.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Object::Object(Engine& engine, std::string name_) : name(std::move(name_)), engine_(&engine) {}

// Children and components are released by the engine's destruction pass; the
// hierarchy is not touched here because parents may go in the same pass.
Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent the object is inactive either way, so just the flag and the version
  // change.
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  // Deactivate runs before the flag is cleared and Activate after it is set, so the object still
  // counts as active in the hierarchy during both calls.
  if (!active && parentActive) engine_->Deactivate(*this);
  activeSelf_ = active;
  HierarchyChanged();
  if (active && parentActive) engine_->Activate(*this);
}

void Object::WakeMovedSleepers() {
  for (auto& c : components_) {
    if (c->wakeOnMove_) c->Wake();
  }
  movedSleepers_ = 0;  // one removed while asleep is no longer counted
}

void Object::SetLayer(std::string_view layerName) {
  int l = Layers::NameToLayer(layerName);
  // An unknown name gives -1 and leaves the layer as it was.
  if (l >= 0) SetLayer(l);
}

Object* Object::FindChild(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* child : current->children_) {
      // The first child with a matching name is taken for good: if a later sibling of the same
      // name holds the rest of the path, it is not tried.
      if (child->name == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object and yields null; "a/" finds the same child as "a".
  return current == this ? nullptr : const_cast<Object*>(current);
}

bool Object::IsDescendantOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* parent, bool keepWorld) {
  // Refusing itself and its own descendants keeps the tree free of cycles, which would make the
  // walks up the parents endless.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  // The world pose must be read before the links change, since afterwards it would be derived from
  // the new parent.
  Vec3 worldPos = transform.position();
  float worldRot = transform.rotation();
  Vec3 worldScale = transform.lossyScale();
  bool wasActive = activeInHierarchy();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The old ancestors are stamped while parent_ still leads to them; the call after relinking
    // stamps the new ones.
    parent_->HierarchyChanged();
  }
  parent_ = parent;
  transform.ParentChanged();
  if (parent_) {
    parent_->children_.push_back(this);
    // The whole subtree follows its new parent's scene; an object detached to the root keeps the
    // scene it had.
    engine_->SetSceneRecursive(*this, parent_->scene_);
  }
  HierarchyChanged();

  if (keepWorld) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->transform.lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 needs a local scale of 3. On an axis where the
    // parent's scale is 0 no local value can restore it, so the world value is used as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }

  // Moving under an inactive parent (or out from under one) changes activity.
  bool isActive = activeInHierarchy();
  if (live_ && wasActive != isActive) {
    if (isActive) {
      engine_->Activate(*this);
    } else {
      // Already marked inactive by position; run the disable steps now.
      engine_->Deactivate(*this);
    }
  }
}

void Object::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set before Register, so the engine receives a component that already knows its
  // object.
  c->object_ = this;
  components_.push_back(std::move(component));
  HierarchyChanged();
  engine_->Register(c);
}

void Object::HierarchyChanged() {
  uint64_t version = NextHierarchyVersion();
  // Ancestors are stamped because their walks pass through here; children are not, as their own
  // subtrees are unchanged.
  for (Object* o = this; o; o = o->parent_) o->hierarchyVersion_ = version;
}

}  // namespace engine
