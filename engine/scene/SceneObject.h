// Scene objects: the nodes of the scene tree. Each has a name, an ordered list of children,
// an active flag, a layer, a rect transform and components. Objects are owned by their
// parent (root objects by the Scene); Destroy is deferred to the end of the frame, and
// GetHandle() gives a weak handle that reads empty once the object is gone.
#pragma once

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Scene;

class SceneObject {
 public:
  // ---- creation and destruction -------------------------------------------------------------
  // A new active object under parent (a root object of the current scene when parent is null).
  static SceneObject* Create(std::string_view name, SceneObject* parent = nullptr);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Queues the object (and its subtree) for destruction at the end of this frame.
  void Destroy();
  static void Destroy(SceneObject* object) {
    if (object) object->Destroy();
  }
  // True once Destroy was called; the object still exists until the end of the frame.
  bool IsDestroying() const { return destroying_; }
  Handle<SceneObject> GetHandle() { return {this, life_}; }

  // ---- identity and tree ----------------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  SceneObject* Parent() const;  // nullptr for a root object
  // Moves the object under another parent (nullptr: the scene's roots) at index (-1: last).
  void SetParent(SceneObject* parent, int index = -1);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  // The child with this name, or the descendant at a relative path "A/B/C"; nullptr if none.
  SceneObject* Find(std::string_view path) const;
  // The object at a path from the scene root, "GameRoot/GUI/Normal"; nullptr if none.
  static SceneObject* FindPath(std::string_view path);
  // This object's path from the scene root.
  std::string Path() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const SceneObject* ancestor) const;
  // A count (per thread, as scenes are) that moves whenever an existing object changes parent,
  // or a component that decides for the objects below it comes, goes or is switched on or
  // off. While it stands still, what each object finds on its way up to the root is the same,
  // so walks up the tree can be remembered (see CanvasGroupChain).
  static uint64_t AncestryEpoch();
  static void AncestryChanged();

  // ---- activity -------------------------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // ---- transform ------------------------------------------------------------------------------
  RectTransform& Transform() { return transform_; }
  const RectTransform& Transform() const { return transform_; }
  // This object's rect in its own space (see RectTransform::LocalRect).
  Rect LocalRect() const;
  // Object space to scene (canvas root) space.
  Affine2D WorldMatrix() const;
  // The four corners of the rect in scene space: lower-left, upper-left, upper-right, lower-right.
  void WorldCorners(Vec2 out[4]) const;
  // The axis-aligned bounds of the world corners, and their centre.
  Rect WorldBounds() const;
  Vec2 WorldCenter() const { return WorldBounds().Center(); }
  // Whether a scene-space point lies inside the (possibly rotated) rect.
  bool ContainsWorldPoint(Vec2 point) const;

  // ---- components -----------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adds an already made component (template instantiation uses this).
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDying(c.get())) return t;
    return nullptr;
  }
  // The first live component of type T that is enabled; nullptr when none is.
  template <class T>
  T* GetEnabledComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && t->Enabled() && !IsComponentDying(c.get())) return t;
    return nullptr;
  }
  // Calls f(T*) for each live component of type T in order, while f returns true, without
  // making a list (per-frame walks). f must not add or remove components of this object.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDying(c.get()))
        if (!f(t)) return;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDying(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first search of this object and its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    ForEachComponent<T>([&out](T* t) {
      out.push_back(t);
      return true;
    });
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* ComponentAt(int index) const { return components_[static_cast<size_t>(index)].get(); }

 private:
  friend class Scene;
  friend class Component;
  SceneObject(std::string_view name, Scene* scene);

  Component* Attach(std::unique_ptr<Component> component);
  bool IsComponentDying(const Component* c) const;
  void UpdateActiveInHierarchy(bool parentActive);
  std::unique_ptr<SceneObject> Detach();
  // Runs the teardown hooks of this subtree (children first) before it is freed.
  void Teardown();
  void RemoveComponent(Component* component);

  std::string name_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;  // the scene's hidden root for root objects
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform transform_;
  int layer_ = 5;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  LifeToken life_;
};

}  // namespace engine
