// The scratch command: a zig-zag mouse stroke over a scratch surface.
#include "scratch/ScratchAutomation.h"

#include "engine/app/Application.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/CharConv.h"
#include "engine/input/InputQueue.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "scratch/EraseProgress.h"
#include "scratch/ScratchCard.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace Mox::SDK {

namespace {

// Pointer travel per frame, scene units: a fast finger.
constexpr float kStepPerFrame = 60;

// Accepts the text only if the whole of it is one number: "0.5" gives 0.5, while "0.5x" stops the
// parser before the end of the text and gives nullopt, as does empty text.
std::optional<float> ParseFraction(const std::string& text) {
  float value = 0;
  auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
  // The range test is a negated "inside" test so that NaN, for which both comparisons are false,
  // is turned down as well.
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1)) return std::nullopt;
  return value;
}

// The stroke's corners: rows across the surface, one brush height apart.
std::vector<engine::Vec2> ZigZag(const engine::SceneObject& surface, float rowGap) {
  const engine::Rect r = surface.LocalRect();
  const engine::Affine2D world = surface.WorldMatrix();
  std::vector<engine::Vec2> points;
  // Keeps the corners off the edges by 4% of the shorter side: a 500 by 300 surface gets an inset
  // of 12.
  const float inset = std::min(r.width, r.height) * 0.04f;
  bool leftToRight = true;
  // Rows step down from the high y edge. With r.y 0, height 300, inset 12 and gap 60 they lie at
  // 288, 228, 168, 108 and 48. The 0.01 keeps a last row that rounding puts just under the bound.
  // The gap has to be positive, or y never falls and the loop doesn't end.
  for (float y = r.y + r.height - inset; y >= r.y + inset - 0.01f; y -= rowGap) {
    const float x0 = r.x + inset, x1 = r.x + r.width - inset;
    points.push_back(world.Apply({leftToRight ? x0 : x1, y}));
    points.push_back(world.Apply({leftToRight ? x1 : x0, y}));
    // Swapping direction makes each row begin on the side where the last one ended, so the stroke
    // needs no long diagonal back.
    leftToRight = !leftToRight;
  }
  return points;
}

engine::Routine RunScratch(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  // Dereferenced without a test: it relies on the check given at registration having accepted this
  // argument.
  const float target = *ParseFraction(line.args[1]);
  engine::SceneObject* surface = engine::SceneObject::FindPath(line.args[0]);
  if (!surface || !surface->ActiveInHierarchy()) {
    ctx.Fail(fmt::format("scratch '{}': no active object there", line.args[0]));
    co_return;
  }
  ScratchCard* card = surface->GetComponent<ScratchCard>();
  EraseProgress* progress = surface->GetComponent<EraseProgress>();
  if (!card || !progress || !card->Mask()) {
    ctx.Fail(fmt::format("scratch '{}': not a scratch surface", line.args[0]));
    co_return;
  }
  if (!card->isStart) {
    ctx.Fail(fmt::format("scratch '{}': scratching is not allowed now (the card is changing)", line.args[0]));
    co_return;
  }
  engine::Handle<engine::SceneObject> handle = surface->GetHandle();
  const float brush = card->BrushScale.y * ScratchMask::kBrushTexturePixels;
  // A gap of 0.6 of the brush height lets neighbouring rows overlap rather than leave strips
  // between them.
  const std::vector<engine::Vec2> path = ZigZag(*surface, brush * 0.6f);
  engine::InputQueue& input = ctx.App().Service<engine::InputQueue>();
  auto reached = [&] { return progress->IsCompleted() || progress->GetProgress() >= target; };

  input.Push({engine::PointerAction::Down, path.front(), 0});
  co_await engine::NextFrame();
  engine::Vec2 at = path.front();
  for (size_t i = 1; i < path.size() && !reached(); ++i) {
    const engine::Vec2 to = path[i];
    while (!reached()) {
      if (!handle) {
        ctx.Fail(fmt::format("scratch '{}': the surface went away", line.args[0]));
        co_return;
      }
      const engine::Vec2 d = to - at;
      const float len = d.Length();
      // Moves at most 60 units and lands exactly on the corner at the end: a leg of 150 takes
      // steps of 60, 60 and 30. A leg of zero length takes the first branch, so nothing is divided
      // by zero.
      at = len <= kStepPerFrame ? to : at + d * (kStepPerFrame / len);
      // One move per frame, because the card keeps just the latest position of a pointer between
      // its updates; several moves in one frame would merge into a single segment.
      input.Push({engine::PointerAction::Move, at, 0});
      co_await engine::NextFrame();
      // Exact comparison works here because the last step assigns the corner itself.
      if (at == to) break;
    }
  }
  input.Push({engine::PointerAction::Up, at, 0});
  co_await engine::NextFrame();
  const float fraction = progress->IsCompleted() ? 1.f : progress->GetProgress();
  ctx.Print(fmt::format("scratch {}: {:.2f}{}", line.args[0], fraction, progress->IsCompleted() ? " (finished)" : ""));
  // A finished card passes even when the measured fraction is still under the target.
  if (!progress->IsCompleted() && fraction < target)
    ctx.Fail(fmt::format("scratch '{}': only {:.2f} scratched after the whole surface", line.args[0], fraction));
}

}  // namespace

void RegisterScratchAutomation() {
  engine::AutomationCommands& commands = engine::AutomationCommands::Global();
  // A second registration stops here, so repeated calls leave the first one in place.
  if (commands.Find("scratch")) return;
  commands.Register({"scratch", "scratch PATH FRACTION", 2, 2,
                     [](const engine::AutomationLine& l) {
                       return ParseFraction(l.args[1]) ? std::string{}
                                                       : std::string("FRACTION must be a number from 0 to 1");
                     },
                     RunScratch});
}

}  // namespace Mox::SDK
