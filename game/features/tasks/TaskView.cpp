// TaskView: builds, orders and lays out the task lines.
#include "game/features/tasks/TaskView.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "framework/widgets/ButtonBinding.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/tasks/TaskItem.h"

#include <fmt/format.h>

// Builds a line for each task in the table, sorts the lines by state and spaces them around the
// content's centre. The template properties must be read before OnStart, which uses them to create
// the lines. Sibling order is the one record of the display order: OnStart and a claimed line
// change it, and Layout turns it into positions.
void TaskView::ReadProperties(engine::PropertyReader& props) {
  props.Read("preItem", preItem_);
  props.Read("content", contentPath_);
  props.Read("lineSpacing", lineSpacing_);
}

void TaskView::OnAwake() { Mox::BindClick(this, "Panel/BtnClose", &TaskView::OnClickClose); }

void TaskView::OnStart() {
  engine::SceneObject* content = engine::RequireChild(this, contentPath_);
  if (!content) return;
  if (!ConfigManager::Instance().IsInitialized()) {
    engine::Log::Error("TaskView: the game tables are not loaded; no task is shown");
    return;
  }
  engine::Handle<TaskView> self = GetHandleAs<TaskView>();
  // Holds a handle rather than the view itself, so a call after the view is gone does nothing.
  auto relayout = [self] {
    if (TaskView* v = self.Get()) v->Layout();
  };
  for (const auto& task : ConfigManager::Instance().task().configs) {
    engine::SceneObject* go = engine::Templates::Instantiate(preItem_, content);
    TaskItem* item = go ? go->GetComponent<TaskItem>() : nullptr;
    if (!item) {
      engine::Log::Errorf("TaskView: the line template '{}' gives no TaskItem", preItem_);
      if (go) go->Destroy();
      return;
    }
    go->SetName(fmt::format("Task{}", task.Key));  // a stable path for taps and scripts
    go->Transform().scale = {1, 1};
    go->Transform().anchoredPosition = {0, 0};
    // Sets the state flags that the sorting below reads.
    item->InitTask(task, relayout);
    items_.push_back(item->GetHandleAs<TaskItem>());
  }
  // Claimable lines first, then those in progress, then the claimed ones; each group keeps
  // the table's order.
  auto rank = [](const TaskItem& item) { return item.canReceive ? 0 : (item.isClaimed ? 2 : 1); };
  // Each pass moves its group to the end, so after three passes the groups stand in rank order. A
  // table of claimed, unfinished, claimable ends up reversed. items_ itself keeps the table's
  // order.
  for (int group = 0; group < 3; ++group)
    for (auto& h : items_)
      if (TaskItem* item = h.Get(); item && rank(*item) == group) item->Owner()->SetAsLastSibling();
  Layout();
}

void TaskView::Layout() {
  engine::SceneObject* content = engine::RequireChild(this, contentPath_);
  if (!content) return;
  const int n = content->ChildCount();
  // Positions are centred on 0: with 3 lines at spacing 160, y is 160, 0 and -160; with 4 it is
  // 240, 80, -80 and -240. Every child of the content takes a slot.
  for (int i = 0; i < n; ++i)
    if (engine::SceneObject* line = content->Child(i))
      line->Transform().anchoredPosition = {0, (static_cast<float>(n - 1) / 2 - static_cast<float>(i)) * lineSpacing_};
}

void TaskView::OnClickClose() { CloseView(); }
