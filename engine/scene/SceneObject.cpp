// Scene objects: tree operations, activity, transforms and component attachment.
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------------------------
SceneObject::SceneObject(std::string_view name, Scene* scene) : name_(name), scene_(scene) {}

// Defined here, where Component.h is included, because destroying components_ needs the complete
// Component type.
SceneObject::~SceneObject() = default;

namespace {
// Starts at 1 and only counts up, so a remembered 0 does not match the current value.
thread_local uint64_t ancestryEpoch = 1;
}  // namespace

uint64_t SceneObject::AncestryEpoch() { return ancestryEpoch; }
void SceneObject::AncestryChanged() { ++ancestryEpoch; }

SceneObject* SceneObject::Create(std::string_view name, SceneObject* parent) {
  Scene* scene = parent ? parent->scene_ : Scene::Current();
  assert(scene && "SceneObject::Create needs a scene (make an Application first)");
  SceneObject* holder = parent ? parent : scene->Root();
  // The constructor is private, so std::make_unique cannot call it.
  auto object = std::unique_ptr<SceneObject>(new SceneObject(name, scene));
  SceneObject* raw = object.get();
  raw->parent_ = holder;
  // Copying the flag is enough: activeSelf_ starts true, and there are no components or children
  // yet to tell about it.
  raw->activeInHierarchy_ = holder->activeInHierarchy_;
  holder->children_.push_back(std::move(object));
  return raw;
}

// Marks and queues this object alone; descendants report IsDestroying once Teardown reaches them.
// The flag keeps a second call from queueing it again, and the scene's hidden root ignores the
// call.
void SceneObject::Destroy() {
  if (destroying_ || !scene_) return;
  if (this == scene_->Root()) return;
  destroying_ = true;
  scene_->QueueDestroy(this);
}

void SceneObject::Teardown() {
  destroying_ = true;
  for (auto& child : children_) child->Teardown();
  // Goes by index and reads the size on each pass, so a component that a hook appends here does
  // not invalidate the loop.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->Teardown();
}

// Hands ownership to the caller, who must store it again, or the whole subtree is freed with the
// returned pointer. Activity and the ancestry epoch are left for the caller to bring up to date.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
  if (it == siblings.end()) return nullptr;
  // Moved out first, since erasing a slot that still owned the object would delete it.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

// ---------------------------------------------------------------------------------------------
// Tree
// ---------------------------------------------------------------------------------------------
SceneObject* SceneObject::Parent() const {
  // The hidden root is reported as no parent, so walks through Parent() stop below it, while
  // parent_ itself still points to it.
  if (!parent_ || (scene_ && parent_ == scene_->Root())) return nullptr;
  return parent_;
}

void SceneObject::SetParent(SceneObject* parent, int index) {
  if (!scene_) return;
  SceneObject* holder = parent ? parent : scene_->Root();
  // A holder inside this subtree would make the subtree own itself, cut off from the root.
  // IsChildOf does not count the object itself, hence the separate test.
  if (holder == this || holder->IsChildOf(this)) {
    Log::Errorf("SetParent: '{}' cannot become a child of its own descendant", name_);
    return;
  }
  // Under the same parent only the order changes, so neither the epoch nor the activity needs an
  // update.
  if (holder == parent_) {
    SetSiblingIndex(index);
    return;
  }
  auto self = Detach();
  if (!self) return;
  // Raised before the activity update below, whose hooks may look up the tree and must not reuse
  // what was remembered under the old parent.
  AncestryChanged();
  parent_ = holder;
  auto& siblings = holder->children_;
  // With three siblings already there, 3 appends, and -1 or 7 becomes 3.
  if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
  siblings.insert(siblings.begin() + index, std::move(self));
  UpdateActiveInHierarchy(holder->activeInHierarchy_);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Goes down one name per pass, taking the first child of that name not marked for destruction. For
// "A/B" the first pass finds A and leaves "B", the second finds B and leaves nothing.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& child : at->children_) {
      if (child->name_ == part && !child->destroying_) {
        next = child.get();
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object, which counts as not found.
  return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject* SceneObject::FindPath(std::string_view path) {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return scene->Root()->Find(path);
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = Parent(); p; p = p->Parent()) path = p->name_ + "/" + path;
  return path;
}

int SceneObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int from = SiblingIndex();
  // The last valid index is size - 1, because the object is already one of these siblings.
  if (index < 0 || index >= static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size()) - 1;
  if (from == index) return;
  // The index is the final position: moving A to 2 in A B C D first leaves B C D, then gives B C A
  // D.
  auto self = std::move(siblings[static_cast<size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(self));
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Activity
// ---------------------------------------------------------------------------------------------
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent the result stays false, so only activeSelf_ changes and no hooks run
  // until the parent is switched on.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Descendants depend on this value alone from above, so when it stands still the whole subtree
  // can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Enable and disable hooks may change the tree under this walk: add, remove or move
  // children and components, destroy this object, or switch it again. So the walk goes over
  // what was there when it began, skips what has left this object meanwhile, and stops once
  // this object is gone or has been switched the other way (that nested switch walked the
  // tree itself). Parent first: the object's own components, then its children.
  const Handle<SceneObject> self = GetHandle();
  // The handle is tested first, so activeInHierarchy_ is not read once the object is gone.
  auto stillOurs = [&] { return self && activeInHierarchy_ == now; };
  std::vector<Handle<Component>> components;
  components.reserve(components_.size());
  for (auto& c : components_) components.push_back(c->GetHandle());
  std::vector<Handle<SceneObject>> children;
  children.reserve(children_.size());
  for (auto& c : children_) children.push_back(c->GetHandle());
  for (const Handle<Component>& h : components) {
    if (!stillOurs()) return;
    if (Component* c = h.Get(); c && c->Owner() == this) c->Refresh(!now);
  }
  for (const Handle<SceneObject>& h : children) {
    if (!stillOurs()) return;
    // The child combines this with its own activeSelf_, so one that was switched off itself stays
    // off.
    if (SceneObject* child = h.Get(); child && child->parent_ == this) child->UpdateActiveInHierarchy(now);
  }
}

// ---------------------------------------------------------------------------------------------
// Transform
// ---------------------------------------------------------------------------------------------
Rect SceneObject::LocalRect() const {
  Rect parentRect;
  if (const SceneObject* p = Parent()) {
    parentRect = p->LocalRect();
  } else {
    const Vec2 screen = scene_ ? scene_->ScreenSize() : Vec2{0, 0};
    parentRect = {0, 0, screen.x, screen.y};
  }
  return transform_.LocalRect(parentRect);
}

Affine2D SceneObject::WorldMatrix() const {
  Affine2D parentWorld;
  Rect parentRect;
  if (const SceneObject* p = Parent()) {
    parentWorld = p->WorldMatrix();
    parentRect = p->LocalRect();
  } else {
    const Vec2 screen = scene_ ? scene_->ScreenSize() : Vec2{0, 0};
    parentRect = {0, 0, screen.x, screen.y};
  }
  const Rect r = transform_.LocalRect(parentRect);
  // The rect already holds the layout position, so the matrix carries rotation and scale only.
  // With x 100, width 200 and pivot 0.5, the fixed point is at x 200.
  const Vec2 pivot{r.x + r.width * transform_.pivot.x, r.y + r.height * transform_.pivot.y};
  if (transform_.rotation == 0 && transform_.scale == Vec2{1, 1}) return parentWorld;
  // Applied right to left: pivot to the origin, scale, rotate, and back. At scale 2 around x 200,
  // a left edge at 100 goes to -100, -200 and then 0.
  const Affine2D local = Affine2D::Translate(pivot) * Affine2D::RotateDegrees(transform_.rotation) *
                         Affine2D::Scale(transform_.scale) * Affine2D::Translate(Vec2{0, 0} - pivot);
  return parentWorld * local;
}

void SceneObject::WorldCorners(Vec2 out[4]) const {
  const Rect r = LocalRect();
  const Affine2D m = WorldMatrix();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

Rect SceneObject::WorldBounds() const {
  Vec2 c[4];
  WorldCorners(c);
  return Rect::Bounds(c, 4);
}

bool SceneObject::ContainsWorldPoint(Vec2 point) const {
  const Affine2D m = WorldMatrix();
  // The determinant is the factor by which areas grow; near zero the matrix has no usable inverse.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
  const Vec2 local = m.Inverse().Apply(point);
  return LocalRect().Contains(local);
}

// ---------------------------------------------------------------------------------------------
// Components
// ---------------------------------------------------------------------------------------------
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  if (scene_) scene_->Register(raw);
  if (raw->decidesForDescendants_) AncestryChanged();
  // A component added during destruction is owned and registered but counts as dying at once, so
  // lookups skip it and Refresh is not called.
  if (destroying_) {
    raw->dying_ = true;
    return raw;
  }
  raw->Refresh(false);
  return raw;
}

bool SceneObject::IsComponentDying(const Component* c) const { return c->dying_; }

void SceneObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == component; });
  if (it == components_.end()) return;
  // Read before the erase, which frees the component and leaves the caller's pointer dangling.
  if ((*it)->decidesForDescendants_) AncestryChanged();
  components_.erase(it);
}

}  // namespace engine
