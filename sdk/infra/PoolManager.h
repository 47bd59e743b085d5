// The SDK's pool of scene objects made from object templates, keyed by the template's name
// (the name its copies carry). Objects are handed out active and come back after a delay,
// hidden; a full pool destroys what comes back instead. The component lives on the SDK root's
// "Pool" object; the newest one is the Instance. Depends on engine templates, scene and routines.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/templates/Templates.h"

#include <climits>

#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace Mox::SDK {

class PoolManager : public engine::Component {
 public:
  // The pool of the running SDK root; null when there is none.
  static PoolManager* Instance();

  // ---- objects --------------------------------------------------------------------------------
  // An inactive pooled copy of the template (the oldest), activated; else a new copy named as
  // the template. Null (logged by the templates) when the template cannot be built.
  engine::SceneObject* GetObject(const engine::ObjectTemplate& tmpl);
  engine::SceneObject* GetObject(std::string_view templatePath);
  // Returns `go` to the pool of its name after `t` seconds of game time (hidden then), or
  // destroys it after `t` seconds when that pool already holds MaxCount objects.
  void PutObject(engine::SceneObject* go, float t);
  // Makes `number` inactive copies in advance.
  void Preload(const engine::ObjectTemplate& tmpl, int number);
  // Empties the pool map (the pooled objects themselves stay in the scene).
  void Init();

  // ---- limits ---------------------------------------------------------------------------------
  int MaxCount() const { return maxCount_; }
  // Clamped to 0 .. the largest int.
  void SetMaxCount(int value) { maxCount_ = value < 0 ? 0 : value; }
  // Inactive objects waiting in the pool of a name (copies destroyed meanwhile not counted).
  int PooledCount(std::string_view name);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using Queue = std::deque<engine::Handle<engine::SceneObject>>;
  Queue& QueueOf(const std::string& name);
  static void DropDead(Queue& queue);
  engine::SceneObject* Make(const engine::ObjectTemplate& tmpl);

  std::map<std::string, Queue, std::less<>> pool_;
  int maxCount_ = INT_MAX;
};

}  // namespace Mox::SDK
