/*
 * Runs the life of objects and components and the frame that steps them. Components enter through
 * Register, are created, then enabled, start on a later frame, and leave through DestroyNow or
 * RemoveComponents. Destroy, removal and scene requests are queued and normally carried out in
 * EndOfFrame. Each step list keeps a ready byte per member that mirrors started, enabled and
 * awake, so a change to one of those must be followed by ReadyChanged. Departed components leave
 * null holes, packed only in EndOfFrame, so indices hold while a pass runs.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// Lists a parent before its children, so lifecycle steps that walk the result run from the top of
// the tree down.
void CollectSubtree(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (Object* child : o.children()) CollectSubtree(*child, out);
}

}  // namespace

// The persistent and the first active scene exist from the start, so CreateObject works before any
// scene is loaded. Their index is -1 because neither comes from sceneDefs_.
Engine::Engine(EngineOptions options) : options_(options), random_(options.seed) {
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
  persistent_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
  active_ = scenes_.back().get();
  // Engines can nest: the one current until now is kept here, and the destructor makes it current
  // again.
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Every object goes the ordinary way, so OnDisable lets go of notifications.
  std::vector<Object*> roots;
  for (auto& o : objects_) {
    if (!o->parent()) roots.push_back(o.get());
  }
  // Objects go while the services still exist, so their OnDisable and OnDestroy can reach them.
  DestroyNow(std::move(roots));
  // Newest first; one made by another's destructor goes too.
  while (!serviceOrder_.empty()) {
    std::unique_ptr<EngineService> service = std::move(serviceOrder_.back());
    serviceOrder_.pop_back();
    // The slot is cleared before the service is destroyed, so FindService in its destructor gives
    // null rather than a half-destroyed object.
    std::replace(services_.begin(), services_.end(), service.get(), static_cast<EngineService*>(nullptr));
    service.reset();
  }
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine is alive");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// Numbers are shared by all engines in the process. The counter is atomic so that two service
// types first asked for on different threads get different slots.
size_t Engine::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::AddService(size_t slot, std::unique_ptr<EngineService> service) {
  EngineService* added = service.get();
  // Slots are handed out program-wide, so this engine's table may be too short: slot 5 with 2
  // entries grows it to 6, the new ones null.
  if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
  EngineService* old = std::exchange(services_[slot], added);
  if (old) {
    // In its place in the stepping order; the old one goes now.
    for (auto& owned : serviceOrder_) {
      if (owned.get() == old) owned = std::move(service);
    }
  } else {
    serviceOrder_.push_back(std::move(service));
  }
  // Runs last, when the service can already be found by its slot and has its place in the stepping
  // order.
  added->OnRegistered(*this);
}

// Each side is at least 1, so a 0 by 0 request gives 1 by 1 and a ratio of the sides stays
// defined.
void Engine::SetScreenSize(int width, int height) {
  options_.screenWidth = std::max(1, width);
  options_.screenHeight = std::max(1, height);
}

// --- Objects -------------------------------------------------------------------

Object* Engine::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object* o = objects_.back().get();
  o->scene_ = active_;
  if (parent) o->SetParent(parent, false);
  // Inside a batch the object is not live yet, so Register holds back Create and Enable until
  // FlushBatch. Outside one, each component added to it is created and enabled at once.
  if (batchDepth_ > 0) {
    batch_.push_back(o);
  } else {
    o->live_ = true;
  }
  return o;
}

// The batch keeps components uncreated while the template builds. Parenting comes before the pose
// because position and rotation are world values, and EndBatch comes last so that OnCreate already
// sees the final place.
Object* Engine::Instantiate(const Template& t, Vec3 position, float rotation, Object* parent) {
  BeginBatch();
  Object* root = CreateObject(t.name, nullptr);
  if (t.build) t.build(*root);
  if (parent) root->SetParent(parent, false);
  root->transform.SetPosition(position);
  root->transform.SetRotation(rotation);
  EndBatch();
  return root;
}

Object* Engine::Instantiate(const Template& t, Object* parent) {
  BeginBatch();
  Object* root = CreateObject(t.name, nullptr);
  if (t.build) t.build(*root);
  if (parent) root->SetParent(parent, false);
  EndBatch();
  return root;
}

// Batches nest, and only the outermost one flushes: an Instantiate inside a template's build takes
// the depth from 1 to 2 and back to 1, so its objects wait for the outer tree.
void Engine::EndBatch() {
  assert(batchDepth_ > 0);
  if (--batchDepth_ == 0) FlushBatch();
}

void Engine::FlushBatch() {
  // The whole batch exists before any of it is created, and all of it is
  // created before any of it is enabled. Work done by those steps (more
  // instantiation) forms batches of its own.
  auto batch = std::move(batch_);
  batch_.clear();
  for (Object* o : batch) o->live_ = true;
  // Held by reference because a handler may destroy objects of the batch; the loops below skip
  // those that are gone. Components are walked by index since a handler may also add some.
  std::vector<Ref<Object>> refs(batch.begin(), batch.end());
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Create(*o->components_[i]);
  }
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Enable(*o->components_[i]);
  }
}

void Engine::Register(Component* c) {
  c->createdFrame_ = time_.frameCount();
  c->registryIndex_ = components_.size();
  components_.push_back(c);
  for (StepMembers& list : stepLists_) {
    // The list's offset in stepLists_ is its StepList value, which is also the index into
    // stepIndex_.
    c->stepIndex_[&list - stepLists_] = static_cast<uint32_t>(list.members.size());
    list.members.push_back(c);
    list.ready.push_back(0);  // not started yet
  }
  Object& o = c->object();
  // On an object that is inactive or still in a batch, nothing runs here; Activate or FlushBatch
  // does it later.
  if (o.live_ && o.activeInHierarchy()) {
    Create(*c);
    Enable(*c);
  }
}

void Engine::Create(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  // Counted again from creation, so a component whose object was inactive for long still starts no
  // earlier than the frame after it is created.
  c.createdFrame_ = time_.frameCount();
  c.OnCreate();
}

// May be called freely: it does nothing unless the component is created, wanted enabled, on an
// active object and not yet told so. The flag is set before OnEnable, so a SetEnabled(false)
// inside that handler is paired with an OnDisable.
void Engine::Enable(Component& c) {
  if (!c.created_ || c.destroyed_ || c.notifiedEnabled_ || !c.enabled_) return;
  if (!c.object().activeInHierarchy() || c.object().dying_) return;
  c.notifiedEnabled_ = true;
  ReadyChanged(c);
  // Disabling and enabling again before the start queues a second entry; RunStarts skips it once
  // started_ is set.
  if (!c.started_) pendingStart_.emplace_back(&c);
  c.OnEnable();
}

void Engine::Disable(Component& c) {
  if (!c.notifiedEnabled_) return;
  // Cleared before the handler, so a nested Disable returns at once and OnDisable runs once per
  // OnEnable.
  c.notifiedEnabled_ = false;
  ReadyChanged(c);
  c.OnDisable();
}

// Creates the whole subtree before enabling any of it, as FlushBatch does. An object still in a
// batch is left to that flush. Activity is checked again for each object, since a child may be
// inactive itself or a handler may have switched it off.
void Engine::Activate(Object& root) {
  if (!root.live_) return;
  std::vector<Object*> subtree;
  CollectSubtree(root, subtree);
  std::vector<Ref<Object>> refs(subtree.begin(), subtree.end());
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o || !o->live_ || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Create(*o->components_[i]);
  }
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o || !o->live_ || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Enable(*o->components_[i]);
  }
}

void Engine::Deactivate(Object& root) {
  std::vector<Object*> subtree;
  CollectSubtree(root, subtree);
  for (Object* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Disable(c);
      // Needed even where Disable had nothing to do: a component disabled on its own keeps its
      // routines until its object goes inactive.
      scheduler_.StopAllOf(&c);
    }
  }
}

// A repeated request can only bring the end forward: asked at time 10 with delay 5 and then with
// delay 1, the due time goes from 15 to 11. A negative delay counts as 0.
void Engine::Destroy(Object* object, float delay) {
  if (!object || object->dying_) return;
  double due = time_.timeExact() + (delay > 0 ? delay : 0);
  nextDestroyDue_ = std::min(nextDestroyDue_, due);
  // Only an object already asked for can be in the list.
  if (object->destroyRequested_) {
    for (auto& p : pendingDestroy_) {
      if (p.object.get() == object) {
        p.due = std::min(p.due, due);
        return;
      }
    }
  }
  object->destroyRequested_ = true;
  pendingDestroy_.push_back({Ref<Object>(object), due});
}

void Engine::Destroy(Component* component) {
  if (!component || component->removeRequested_) return;
  component->removeRequested_ = true;
  pendingRemove_.emplace_back(component);
}

// The whole tree moves, because LoadPendingScene picks what to destroy by the scene of each root.
void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object* root = object;
  while (root->parent()) root = root->parent();
  SetSceneRecursive(*root, persistent_);
}

void Engine::SetSceneRecursive(Object& o, Scene* scene) {
  o.scene_ = scene;
  for (Object* child : o.children_) SetSceneRecursive(*child, scene);
}

std::vector<Object*> Engine::AllObjects() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

// --- Scenes --------------------------------------------------------------------

int Engine::RegisterScene(std::string name, std::function<void(Engine&)> build) {
  sceneDefs_.push_back({std::move(name), std::move(build)});
  return static_cast<int>(sceneDefs_.size()) - 1;
}

// When two scenes share a name, the one registered first is loaded.
bool Engine::LoadScene(std::string_view name) {
  for (size_t i = 0; i < sceneDefs_.size(); ++i) {
    if (sceneDefs_[i].name == name) return LoadScene(static_cast<int>(i));
  }
  Log::Error("no scene named \"" + std::string(name) + "\"");
  return false;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // One request is held at a time, so a later call in the same frame replaces the earlier one.
  pendingLoad_ = buildIndex;
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  LoadPendingScene();
  return true;
}

void Engine::LoadPendingScene() {
  if (pendingLoad_ < 0) return;
  // Taken out before any handler runs, so a LoadScene called during this load is kept as the next
  // request.
  int index = std::exchange(pendingLoad_, -1);

  Scene* old = active_;
  old->loaded_ = false;
  std::vector<Object*> roots;
  for (auto& o : objects_) {
    if (!o->parent() && o->scene() == old) roots.push_back(o.get());
  }
  DestroyNow(std::move(roots));
  // The old scene goes after its objects, whose handlers may still ask for it. BuildScene must
  // follow directly, since active_ points at the erased scene until then.
  scenes_.erase(
      std::remove_if(scenes_.begin(), scenes_.end(), [old](const std::unique_ptr<Scene>& s) { return s.get() == old; }),
      scenes_.end());
  BuildScene(index);
  StepServices([](EngineService& s) { s.OnSceneLoaded(); });
}

void Engine::BuildScene(int index) {
  scenes_.push_back(std::make_unique<Scene>(sceneDefs_[index].name, index));
  // Set before the build runs, so that CreateObject puts the new objects in this scene. The batch
  // delays every OnCreate until the whole scene is built.
  active_ = scenes_.back().get();
  time_.sceneLoadTime_ = time_.time_;
  BeginBatch();
  if (sceneDefs_[index].build) sceneDefs_[index].build(*this);
  EndBatch();
}

// --- Frame ---------------------------------------------------------------------

int Engine::AddRenderHook(std::function<void()> hook) {
  // Ids start at 1 and count up, so removing a hook does not free its id for another.
  renderHooks_.push_back({nextHookId_, std::move(hook)});
  return nextHookId_++;
}

void Engine::RemoveRenderHook(int id) {
  renderHooks_.erase(
      std::remove_if(renderHooks_.begin(), renderHooks_.end(), [id](const RenderHook& h) { return h.id == id; }),
      renderHooks_.end());
}

template <class Step>
void Engine::RunComponentStep(StepList list, bool Component::*skipped, Step step) {
  // Components made during the pass wait for the next one.
  std::vector<Component*>& members = stepLists_[list].members;
  const std::vector<uint8_t>& ready = stepLists_[list].ready;
  for (size_t i = 0, n = members.size(); i < n; ++i) {
    if (!ready[i]) continue;
    Component* c = members[i];
    if (!c || !c->started_ || !c->notifiedEnabled_) continue;
    if (!(c->*skipped)) step(*c);
    // Unless the step destroyed it at once, the base version may have said
    // there is nothing to call.
    if (members[i] == c && c->*skipped) Unlist(*c, list);
  }
}

// Works the byte out afresh from all three flags, so callers change their flag first and then call
// this. Lists the component has left are passed over.
void Engine::ReadyChanged(const Component& c) {
  const uint8_t ready = c.started_ && c.notifiedEnabled_ && !c.asleep_;
  for (uint8_t list = 0; list < kStepLists; ++list) {
    if (c.stepIndex_[list] != Component::kNotListed) stepLists_[list].ready[c.stepIndex_[list]] = ready;
  }
}

// Leaves a hole instead of erasing, so the other members keep their stepIndex_ and a pass in
// progress keeps its place. Calling it twice counts one hole.
void Engine::Unlist(Component& c, StepList list) {
  uint32_t& at = c.stepIndex_[list];
  if (at == Component::kNotListed) return;
  stepLists_[list].members[at] = nullptr;
  stepLists_[list].ready[at] = 0;
  ++stepLists_[list].holes;
  at = Component::kNotListed;
}

void Engine::RunFrame(double realDeltaSeconds) {
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  insideFrame_ = true;
  time_.BeginFrame(realDeltaSeconds);
  // Set before any step runs, so routines started or resumed in this frame work with this frame's
  // times.
  scheduler_.SetClock(time_.timeExact(), time_.unscaledTimeExact(), time_.frameCount());

  // First starts come before input, so a press never finds a component that
  // has not started (a level's goals exist before its first tap is heard).
  RunStarts();
  StepServices([](EngineService& s) { s.OnInput(); });
  RunFixedSteps();

  RunComponentStep(kUpdateList, &Component::skipUpdate_, [](Component& c) { c.OnUpdate(); });

  scheduler_.ResumeDue();
  const float dt = time_.deltaTime();
  StepServices([dt](EngineService& s) { s.OnAnimate(dt); });

  RunComponentStep(kLateUpdateList, &Component::skipLateUpdate_, [](Component& c) { c.OnLateUpdate(); });

  StepServices([](EngineService& s) { s.OnRender(); });
  // Runs over a copy, so a hook may add or remove hooks; the change shows from the next frame.
  auto hooks = renderHooks_;
  for (auto& h : hooks) h.hook();

  EndOfFrame();
  StepServices([](EngineService& s) { s.OnFrameEnd(); });
  insideFrame_ = false;
}

void Engine::RunStarts() {
  // Components made during this frame wait for the next one.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  std::vector<Ref<Component>> due;
  for (Ref<Component>& ref : pending) {
    const Component* c = ref.get();
    if (!c) continue;
    // A component created in frame 7 goes back in the queue while the count is 7 and is due at 8.
    if (c->createdFrame_ >= time_.frameCount()) {
      pendingStart_.push_back(std::move(ref));
    } else {
      due.push_back(std::move(ref));
    }
  }
  for (auto& ref : due) {
    Component* c = ref.get();
    // Disabled meanwhile: it is queued again when next enabled.
    if (!c || c->started_ || !c->notifiedEnabled_) continue;
    c->started_ = true;
    // Opens the ready byte before OnStart, so the component gets its fixed step and update in this
    // same frame.
    ReadyChanged(*c);
    c->OnStart();
  }
}

void Engine::RunFixedSteps() {
  float step = time_.fixedDeltaTime();
  if (step <= 0) {
    fixedAccumulator_ = 0;
    return;
  }
  fixedAccumulator_ += time_.deltaTime();
  int steps = 0;
  while (fixedAccumulator_ + kGameTimeEpsilon >= step) {
    if (steps == options_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a stall: drop the backlog rather than spiral
      break;
    }
    RunComponentStep(kFixedStepList, &Component::skipFixedStep_, [](Component& c) { c.OnFixedStep(); });
    StepServices([step](EngineService& s) { s.OnPhysicsStep(step); });
    fixedAccumulator_ -= step;
    ++steps;
  }
}

void Engine::EndOfFrame() {
  // Objects go before single components, so a removal queued for a component of a destroyed object
  // finds an empty reference and is skipped.
  DestroyDue();
  RemoveComponents();
  LoadPendingScene();
  // The lists keep their order with holes in them (every reader skips those),
  // and are packed only once holes are half of them, so a frame that removes
  // a few components does not walk thousands.
  if (componentHoles_ * 2 > components_.size()) {
    componentHoles_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
      if (!components_[i]) continue;
      components_[kept] = components_[i];
      components_[kept]->registryIndex_ = kept;
      ++kept;
    }
    components_.resize(kept);
  }
  for (StepMembers& list : stepLists_) {
    if (list.holes * 2 <= list.members.size()) continue;
    list.holes = 0;
    const auto index = static_cast<size_t>(&list - stepLists_);
    size_t kept = 0;
    for (size_t i = 0; i < list.members.size(); ++i) {
      Component* c = list.members[i];
      if (!c) continue;
      c->stepIndex_[index] = static_cast<uint32_t>(kept);
      list.ready[kept] = list.ready[i];
      list.members[kept++] = c;
    }
    list.members.resize(kept);
    list.ready.resize(kept);
  }
}

void Engine::Unregister(Component* c) {
  // The entry must still be this component, so a second call neither clears another's place nor
  // counts a hole twice.
  if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
    components_[c->registryIndex_] = nullptr;
    ++componentHoles_;
  }
  for (uint8_t list = 0; list < kStepLists; ++list) Unlist(*c, static_cast<StepList>(list));
}

void Engine::DestroyDue() {
  // Destruction steps may destroy more; those due now go in the same frame.
  if (time_.timeExact() + kGameTimeEpsilon < nextDestroyDue_) return;
  // Each round takes what the handlers of the last one asked for. The limit stops handlers that
  // keep creating and destroying from holding up the frame; what is left waits for the next, since
  // Destroy has lowered nextDestroyDue_ again.
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    // Those not due yet stay in place, in order: most frames take none.
    std::vector<Object*> due;
    nextDestroyDue_ = std::numeric_limits<double>::infinity();
    size_t kept = 0;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
      PendingDestroy& p = pendingDestroy_[i];
      Object* o = p.object.get();
      if (!o) continue;
      if (p.due <= time_.timeExact() + kGameTimeEpsilon) {
        due.push_back(o);
      } else {
        nextDestroyDue_ = std::min(nextDestroyDue_, p.due);
        if (kept != i) pendingDestroy_[kept] = std::move(p);
        ++kept;
      }
    }
    pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<std::ptrdiff_t>(kept), pendingDestroy_.end());
    if (due.empty()) break;
    DestroyNow(std::move(due));
  }
}

// Given an object and its own child as roots, only the object is collected, and the child comes
// once with its subtree.
void Engine::DestroyNow(std::vector<Object*> roots) {
  // A root whose ancestor is also going is handled with that ancestor.
  std::vector<Object*> dying;
  for (Object* root : roots) {
    bool covered = false;
    for (Object* other : roots) {
      if (other != root && root->IsDescendantOf(other)) covered = true;
    }
    if (!covered && !root->dying_) CollectSubtree(*root, dying);
  }
  // Marked before any handler runs: from here Enable, StartRoutine and Destroy refuse these
  // objects.
  for (Object* o : dying) o->dying_ = true;

  // Every disable step, then every destruction step, then memory: handlers
  // running in these steps may still read any object of the batch.
  for (Object* o : dying) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Disable(c);
      scheduler_.StopAllOf(&c);
    }
  }
  for (Object* o : dying) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
      }
      scheduler_.StopAllOf(&c);  // a routine started by OnDestroy dies too
    }
  }
  for (Object* o : dying) {
    // Only a surviving parent needs its list of children mended; a dying one goes with its
    // children.
    if (o->parent_ && !o->parent_->dying_) {
      auto& siblings = o->parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
      o->parent_->HierarchyChanged();
    }
    for (auto& c : o->components_) Unregister(c.get());
  }
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<Object>& o) { return o->dying_; }),
      objects_.end());
}

void Engine::RemoveComponents() {
  // Emptied first, so a removal asked for by these handlers is queued for the next frame.
  auto pending = std::move(pendingRemove_);
  pendingRemove_.clear();
  for (auto& ref : pending) {
    Component* c = ref.get();
    if (!c) continue;
    Disable(*c);
    scheduler_.StopAllOf(c);
    if (c->created_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
    scheduler_.StopAllOf(c);
    // Must come before the erase below, which frees the component: this reads its indices, and the
    // owner is fetched through it.
    Unregister(c);
    Object& owner = c->object();
    auto& list = owner.components_;
    list.erase(
        std::remove_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
        list.end());
    owner.HierarchyChanged();
  }
}

}  // namespace engine
