// Offscreen frame cost of the SDL renderer on a busy draw list (~300 images: solid, sprite,
// tinted, filled, nine-slice, turned; ~100 labels in five languages), with every label's
// texture cached, and with a tenth of the labels changing every frame as counters do. Each
// run also reports the process's peak resident memory (getrusage ru_maxrss).
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr Vec2 kScreen{720, 1280};

void WriteSprite(const fs::path& file, int w, int h, uint32_t argb, int border = 0, uint32_t borderArgb = 0) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      row[x] = (x < border || y < border || x >= w - border || y >= h - border) ? borderArgb : argb;
  }
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// A scratch resources folder with the sprites the list uses, removed at exit.
struct Resources {
  fs::path dir = testsupport::MakeTempDir("bingo-sdl-bench");
  Resources() {
    WriteSprite(dir / "UI" / "ball.png", 96, 96, 0xFFE0A020);
    WriteSprite(dir / "UI" / "cell.png", 64, 64, 0xFFFFFFFF, 6, 0xFF3050A0);
    WriteSprite(dir / "UI" / "panel.png", 48, 48, 0xE0202840, 12, 0xFFFFD040);
    WriteSprite(dir / "Atlas" / "Icons" / "coin.png", 40, 40, 0xFFFFD700);
    Assets::SetRoot(dir);
  }
  ~Resources() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Vec2 Rotate(Vec2 p, Vec2 c, float deg) {
  const float r = deg * 3.14159265f / 180.f, cs = std::cos(r), sn = std::sin(r);
  const Vec2 d = p - c;
  return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

template <class T>
void Place(T& cmd, Rect r, float degrees = 0) {
  const Vec2 c = r.Center();
  const Vec2 pts[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) cmd.corners[i] = degrees == 0 ? pts[i] : Rotate(pts[i], c, degrees);
}

DrawList BusyList() {
  DrawList list;
  list.screenSize = kScreen;
  DrawImage background;
  Place(background, {0, 0, kScreen.x, kScreen.y});
  background.color = {0.12f, 0.2f, 0.45f, 1};
  list.commands.push_back(background);
  // Four 5x5 cards: cells (nine-slice), numbers' backgrounds, marks and coins on cells.
  int images = 1;
  for (int card = 0; card < 4; ++card) {
    const float ox = 20 + (card % 2) * 350, oy = 120 + (card / 2) * 420;
    DrawImage panel;
    Place(panel, {ox, oy, 330, 400});
    panel.sprite = "UI/panel";
    panel.sliced = true;
    for (float& b : panel.border) b = 12;
    list.commands.push_back(panel);
    ++images;
    for (int i = 0; i < 25; ++i) {
      const Rect cell{ox + 10 + (i % 5) * 62, oy + 20 + (i / 5) * 62, 58, 58};
      DrawImage c;
      Place(c, cell);
      c.sprite = "UI/cell";
      c.sliced = true;
      for (float& b : c.border) b = 6;
      list.commands.push_back(c);
      DrawImage mark;
      Place(mark, {cell.x + 8, cell.y + 8, 42, 42});
      mark.color = {1, 0.3f, 0.3f, i % 3 == 0 ? 0.8f : 0.f};
      list.commands.push_back(mark);
      images += 2;
      if (i % 4 == 0) {
        DrawImage coin;
        Place(coin, {cell.x + 30, cell.y + 30, 26, 26}, static_cast<float>(i * 7));
        coin.sprite = "Atlas/Icons#coin";
        list.commands.push_back(coin);
        ++images;
      }
    }
  }
  // The ball row, a countdown ring and a reward bar.
  while (images < 300) {
    DrawImage ball;
    Place(ball, {20 + (images % 10) * 68.f, 1000 + (images % 3) * 70.f, 64, 64});
    ball.sprite = "UI/ball";
    ball.color = {1, 1, 1, 0.9f};
    if (images % 5 == 0) {
      ball.filled = true;
      ball.fillMethod = FillMethod::Radial360;
      ball.fillOrigin = 2;
      ball.fillAmount = 0.65f;
    }
    list.commands.push_back(ball);
    ++images;
  }
  const char* samples[] = {"B-12", "Collect", "Ação já", "Selamat", "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", "恭喜获得"};
  for (int i = 0; i < 100; ++i) {
    DrawText t;
    Place(t, {20 + (i % 5) * 140.f, 100 + (i / 5) * 58.f, 130, 50});
    t.runs.push_back({samples[i % 6], Color::White()});
    t.size = 22 + (i % 3) * 6;
    if (i % 7 == 0) {
      t.outlineWidth = 2;
      t.outlineColor = Color::Black();
    }
    list.commands.push_back(t);
  }
  return list;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is KiB
}

std::unique_ptr<SdlRenderer> MakeRenderer() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetConsoleLevel(LogLevel::Warning);
  return SdlRenderer::Create({SdlRendererOptions::Mode::Offscreen, kScreen});
}

void BM_OffscreenBusyFrame(benchmark::State& state) {
  Resources resources;
  auto renderer = MakeRenderer();
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  DrawList list = BusyList();
  renderer->Draw(list);  // loads sprites and fonts, fills the text cache
  for (auto _ : state) {
    // A frame equal to the last one is skipped, and one that differs a little is drawn only
    // where it does: the target marked lost has each drawn in full.
    renderer->Invalidate();
    renderer->Draw(list);
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
  ReportPeakMemory(state);
}
BENCHMARK(BM_OffscreenBusyFrame)->Unit(benchmark::kMillisecond);

// The busy list with one image moving a pixel each frame: drawn only around it.
void BM_OffscreenBusyFrameOneImageMoves(benchmark::State& state) {
  Resources resources;
  auto renderer = MakeRenderer();
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  DrawList list = BusyList();
  renderer->Draw(list);
  int frame = 0;
  for (auto _ : state) {
    std::get<DrawImage>(list.commands[1]).corners[0].x += (++frame % 2) ? 1.f : -1.f;
    renderer->Draw(list);
  }
  state.counters["partial_frames"] = static_cast<double>(renderer->FramesPartial());
  ReportPeakMemory(state);
}
BENCHMARK(BM_OffscreenBusyFrameOneImageMoves)->Unit(benchmark::kMicrosecond);

// The same busy list again: the renderer compares it with the frame showing and stops.
void BM_OffscreenUnchangedFrame(benchmark::State& state) {
  Resources resources;
  auto renderer = MakeRenderer();
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  const DrawList list = BusyList();
  renderer->Draw(list);
  for (auto _ : state) renderer->Draw(list);
  state.counters["frames_drawn"] = static_cast<double>(renderer->FramesRendered());
  ReportPeakMemory(state);
}
BENCHMARK(BM_OffscreenUnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_OffscreenBusyFrameChangingLabels(benchmark::State& state) {
  Resources resources;
  auto renderer = MakeRenderer();
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  DrawList list = BusyList();
  renderer->Draw(list);
  int frame = 0;
  for (auto _ : state) {
    // Every tenth label shows a new number each frame (timers, counters).
    int n = 0;
    for (DrawCommand& c : list.commands) {
      if (auto* t = std::get_if<DrawText>(&c); t && n++ % 10 == 0) t->runs[0].text = std::to_string(frame * 100 + n);
    }
    std::get<DrawImage>(list.commands[1]).corners[0].x += (frame % 2) ? 1.f : -1.f;  // never equal to the last
    renderer->Draw(list);
    ++frame;
  }
  state.counters["cached_texts"] = static_cast<double>(renderer->CachedTextCount());
  ReportPeakMemory(state);
}
BENCHMARK(BM_OffscreenBusyFrameChangingLabels)->Unit(benchmark::kMillisecond);

void BM_OffscreenScreenshot(benchmark::State& state) {
  Resources resources;
  auto renderer = MakeRenderer();
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  renderer->Draw(BusyList());
  const std::string path = (resources.dir / "shot.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(renderer->SaveScreenshot(path));
  ReportPeakMemory(state);
}
BENCHMARK(BM_OffscreenScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
