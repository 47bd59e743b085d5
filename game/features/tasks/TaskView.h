// TaskView: the daily tasks, one line per row of "Config/TaskConfig" (objects "Task<Key>"
// under the content), claimable lines first (in reverse table order), then the unfinished
// ones, then the claimed ones; a claimed line moves to the bottom. The countdown label shows
// the time left until midnight (a MidnightCountdown). Template properties: "preItem" (the
// line template), "content" (the lines' parent), "lineSpacing". Depends on BaseUI, TaskItem
// and ConfigManager.
#pragma once

#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"

#include <string>
#include <vector>

class TaskItem;

class TaskView : public Mox::BaseUI {
 public:
  static constexpr const char* kViewName = "TaskView";

  void OnClickClose();
  // Places the lines top-down in their order under the content.
  void Layout();
  const std::vector<engine::Handle<TaskItem>>& items() const { return items_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  // Builds the lines (every part of the view is awake by now).
  void OnStart() override;

 private:
  std::string preItem_ = "UI/Task/TaskItem";
  std::string contentPath_ = "Panel/Content";
  float lineSpacing_ = 160;
  std::vector<engine::Handle<TaskItem>> items_;
};
