// The SDL2 renderer: window and offscreen targets, image and text drawing, screenshots.
#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/sdl/ImageMesh.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImageBaker.h"
#include "engine/sdl/SdlMaskedImage.h"
#include "engine/sdl/SdlRasterCache.h"
#include "engine/sdl/SdlSpriteCache.h"
#include "engine/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

namespace engine {

namespace {

// Part of the desktop a new window may take, and its smallest size.
constexpr float kDesktopShare = 0.9f;
// These floors are applied to each axis on its own after the window has been fitted, so a very
// narrow or flat request can lose its aspect. They are also the limit to which the user can shrink
// the window.
constexpr int kMinWindowWidth = 180, kMinWindowHeight = 320;

// Whether the machine has a GPU that OpenGL can render on (Linux: a DRM render node).
bool HasGpu() {
#if defined(__EMSCRIPTEN__)
  // In the browser SDL's GL renderer goes through WebGL, which a phone or a headless browser
  // may well run on the CPU; SDL's software renderer with the fast paths here is the surer
  // choice (the page shows its frames with one image copy).
  return false;
#elif defined(__linux__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// The four diagonal directions in which an outline copy is shifted, in scene axes with y up.
// DrawMesh takes them times the outline width in scene units; DrawUprightImage takes them times
// whole pixels and negates y.
constexpr Vec2 kOutlineOffsets[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Whether the texture's u axis runs more up or down the screen than across it (a sprite
// turned about a quarter), judged from the mesh's first triangle.
bool Transposed(const ImageMesh& mesh) {
  if (mesh.indices.size() < 3) return false;
  const MeshVertex& a = mesh.vertices[mesh.indices[0]];
  const MeshVertex& b = mesh.vertices[mesh.indices[1]];
  const MeshVertex& c = mesh.vertices[mesh.indices[2]];
  // Differences of the texture coordinates along two edges of the triangle. They form a 2x2 matrix
  // whose inverse turns a step in u or v into a step on the screen.
  const float du1 = b.uv.x - a.uv.x, du2 = c.uv.x - a.uv.x, dv1 = b.uv.y - a.uv.y, dv2 = c.uv.y - a.uv.y;
  const float det = du1 * dv2 - du2 * dv1;
  // When the three uv points lie on one line there is no single direction of u to solve for, so
  // the mesh counts as not transposed.
  if (std::fabs(det) < 1e-12f) return false;
  // Screen direction of growing u: solve position = a + U * du + V * dv for U.
  const Vec2 e1 = b.position - a.position, e2 = c.position - a.position;
  // Cramer's rule for U. For corners (0,0), (0,10), (10,10) with uv (0,1), (0,0), (1,0), det is 1
  // and alongU is (10,0), which is across the screen. Turned a quarter, the y part would be the
  // larger one.
  const Vec2 alongU = (e1 * dv2 - e2 * dv1) / det;
  return std::fabs(alongU.y) > std::fabs(alongU.x);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  // Init may stop halfway. Dropping the unique_ptr then runs the destructor, which tests each SDL
  // handle and so releases just what had been made.
  if (!r->Init(options)) return nullptr;
  return r;
}

bool SdlRenderer::Init(const SdlRendererOptions& options) {
  const int wantW = std::max(1, static_cast<int>(std::lround(options.size.x)));
  const int wantH = std::max(1, static_cast<int>(std::lround(options.size.y)));

  if (options.mode == SdlRendererOptions::Mode::Offscreen) {
    // The dummy driver: no display connection, no EGL; SIGINT keeps its default meaning.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!videoInit_)
      Log::Warningf("SdlRenderer: no video subsystem ({}); drawing offscreen without it", SDL_GetError());
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, wantW, wantH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      Log::Errorf("SdlRenderer: cannot make a {}x{} surface: {}", wantW, wantH, SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      Log::Errorf("SdlRenderer: no software renderer: {}", SDL_GetError());
      return false;
    }
    Log::Infof("SdlRenderer: offscreen {}x{} (software)", wantW, wantH);
  } else {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool askedForDriver = asked && *asked;
#if defined(__linux__)
    if (!askedForDriver && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
      Log::Warning("SdlRenderer: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
      return false;
    }
#endif
    videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoInit_) {
      Log::Warningf("SdlRenderer: cannot start SDL video: {}", SDL_GetError());
      return false;
    }
    // Without a display SDL falls back to its EGL "offscreen" driver: a window nobody sees at
    // several times the memory of the software offscreen mode. Only take it when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "offscreen") == 0 && !(askedForDriver && SDL_strcmp(asked, "offscreen") == 0)) {
      Log::Warning("SdlRenderer: no display to open a window on");
      return false;
    }
    // Fit a window of the wanted aspect into the usable desktop.
    SDL_Rect usable{0, 0, wantW, wantH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, wantW, wantH};
    const float aspect = static_cast<float>(wantW) / static_cast<float>(wantH);
    float h = std::min(static_cast<float>(wantH), usable.h * kDesktopShare);
    float w = h * aspect;
    if (w > usable.w * kDesktopShare) {
      w = usable.w * kDesktopShare;
      h = w / aspect;
    }
#if defined(__EMSCRIPTEN__)
    // The page's canvas: drawn at the full design size and scaled by the page to fit the
    // viewport (letterboxed), so a phone's extra pixels show the design at its own resolution.
    const int winW = wantW;
    const int winH = wantH;
    const Uint32 windowFlags = 0;
#else
    int winW = std::max(kMinWindowWidth, static_cast<int>(w));
    int winH = std::max(kMinWindowHeight, static_cast<int>(h));
    const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The size the player left the window at, as far as the desktop holds it.
    windowSizeFile_ = options.windowSizeFile;
    if (!windowSizeFile_.empty())
      if (auto kept = ReadWindowSize(windowSizeFile_, {kMinWindowWidth, kMinWindowHeight})) {
        winW = std::clamp(kept->w, kMinWindowWidth, std::max(kMinWindowWidth, usable.w));
        winH = std::clamp(kept->h, kMinWindowHeight, std::max(kMinWindowHeight, usable.h));
      }
    design_ = {static_cast<float>(wantW), static_cast<float>(wantH)};
    letterbox_ = true;
#endif
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                               windowFlags);
    if (!window_) {
      Log::Warningf("SdlRenderer: cannot open a window: {}", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    NoteWindowSize();
    if (!HasGpu()) {
      // Without a GPU, OpenGL would be Mesa's CPU rasteriser: several times the CPU time and
      // memory of SDL's own software renderer with the fast paths below. SDL_RENDER_DRIVER
      // and SDL_FRAMEBUFFER_ACCELERATION in the environment still decide when set.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      Log::Info("SdlRenderer: no GPU found; drawing the window with SDL's software renderer");
    }
    const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      Log::Errorf("SdlRenderer: no renderer for the window: {}", SDL_GetError());
      return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const Vec2 out = OutputSize();
    Log::Infof("SdlRenderer: window {}x{} ({}x{} pixels, {} renderer, vsync {})", winW, winH, out.x, out.y,
               info.name ? info.name : "?", vsync_ ? "on" : "off");
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && SDL_strcmp(info.name, "software") == 0);
  fonts_ = std::make_unique<SdlFonts>();
  if (!options.rasterCacheDir.empty()) raster_ = std::make_unique<SdlRasterCache>(options.rasterCacheDir);
  sprites_ = std::make_unique<SdlSpriteCache>(renderer_, software_);
  sprites_->SetRasterCache(raster_.get());
  if (software_) baker_ = std::make_unique<SdlImageBaker>(renderer_);
  drawOnDemand_ = options.drawOnDemand && !window_;
  // Frames drawn on demand are far apart: every one is a still, baked exactly.
  if (baker_ && drawOnDemand_) {
    baker_->SetChangeTracking(false);
    baker_->SetKeepFrames(1);
  }
  // The same for sprites: a still keeps what it shows.
  if (drawOnDemand_) sprites_->SetKeepFrames(1);
  texts_ = std::make_unique<SdlTextCache>(renderer_, *fonts_);
  maskedSprites_ = std::make_unique<SdlSpriteCache>(renderer_, true);
  maskedSprites_->SetRasterCache(raster_.get());
  masked_ = std::make_unique<SdlMaskedImages>(renderer_);
  return true;
}

SdlRenderer::~SdlRenderer() {
  // Textures belong to the renderer: free them before it.
  texts_.reset();
  masked_.reset();
  maskedSprites_.reset();
  baker_.reset();
  sprites_.reset();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_ && windowedSize_ && !windowSizeFile_.empty()) WriteWindowSize(windowSizeFile_, *windowedSize_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---------------------------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------------------------
PixelRect SdlRenderer::FullOutput() const {
  if (surface_) return {0, 0, surface_->w, surface_->h};
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) return {0, 0, w, h};
  return {};
}

PixelRect SdlRenderer::CanvasRect() const {
  const PixelRect full = FullOutput();
  return letterbox_ ? LetterboxRect(full.w, full.h, design_) : full;
}

Vec2 SdlRenderer::OutputSize() const {
  const PixelRect canvas = CanvasRect();
  return {static_cast<float>(canvas.w), static_cast<float>(canvas.h)};
}

Vec2 SdlRenderer::WindowToScene(Vec2 p, Vec2 screen) const {
  const Vec2 window = WindowSize();
  const PixelRect full = FullOutput();
  const PixelRect canvas = CanvasRect();
  if (window.x <= 0 || window.y <= 0 || canvas.w <= 0 || canvas.h <= 0) return {0, 0};
  // Window units to output pixels (they differ on high-density displays), then into the canvas.
  const float px = p.x * static_cast<float>(full.w) / window.x - static_cast<float>(canvas.x);
  const float py = p.y * static_cast<float>(full.h) / window.y - static_cast<float>(canvas.y);
  return {px * screen.x / static_cast<float>(canvas.w), screen.y - py * screen.y / static_cast<float>(canvas.h)};
}

void SdlRenderer::NoteWindowSize() {
  if (!window_) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) windowedSize_ = WindowExtent{w, h};
}

Vec2 SdlRenderer::WindowSize() const {
  // A window's size is in screen coordinates, which on a high-DPI display can be smaller than the
  // pixel count OutputSize returns.
  if (!window_) return OutputSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> SdlRenderer::SpriteSize(std::string_view sprite) {
  if (sprite.empty()) return std::nullopt;
  return sprites_->Size(sprite);
}

size_t SdlRenderer::CachedTextCount() const { return texts_->Size(); }
size_t SdlRenderer::CachedSpriteCount() const { return sprites_->Count(); }
size_t SdlRenderer::CachedSpriteBytes() const { return sprites_->Bytes(); }
size_t SdlRenderer::BakedCopyBytes() const { return baker_ ? baker_->Bytes() : 0; }
size_t SdlRenderer::CachedTextBytes() const { return texts_->Bytes(); }
size_t SdlRenderer::BakedCopyCount() const { return baker_ ? baker_->Count() : 0; }

// ---------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------
void SdlRenderer::Draw(const DrawList& list) {
  if (drawOnDemand_) {
    // On demand, only a copy of the list is kept, and a newer list replaces one not yet drawn.
    // SaveScreenshot draws the pending list, so frames that nobody captures cost no drawing.
    pendingList_ = list;
    hasPending_ = true;
    return;
  }
  DrawNow(list);
}

void SdlRenderer::DrawNow(const DrawList& list) {
  // A frame like the last one on an undamaged target is already showing: drawing it again
  // would only burn time (the caches' clocks stand still with it). Software targets keep
  // their pixels and redraw only what changed, which includes what still shows a changing
  // sprite's stand-in: drawn again until it shows the sprite baked.
  const Vec2 out = OutputSize();
  const bool showing = drewFrame_ && !damaged_ && out == lastOutput_;
  const bool tracksDamage = software_ && !drawOnDemand_;
  if (showing && (standIns_.empty() || !tracksDamage) && list == lastList_) {
    ++framesSkipped_;
    lastDrawnPixels_ = 0;
    return;
  }
  bool partial = false;
  if (tracksDamage && showing) {
    SetUpFrame(list);
    partial = FindDamage(list, damage_);
    if (partial && damage_.empty()) {
      // Nothing that shows has changed (what changed draws nothing).
      lastList_ = list;
      shownBounds_.swap(bounds_);
      ++framesSkipped_;
      lastDrawnPixels_ = 0;
      return;
    }
    if (partial && framesSinceFull_ + 1 >= kFullFrameEvery) partial = false;
  }
  if (partial) {
    RenderDamage(list, damage_);
    ++framesPartial_;
    ++framesSinceFull_;
    lastDrawnPixels_ = 0;
    for (const SDL_Rect& r : damage_) lastDrawnPixels_ += static_cast<int64_t>(r.w) * r.h;
  } else {
    Render(list);
    framesSinceFull_ = 0;
    lastDrawnPixels_ = static_cast<int64_t>(out.x) * static_cast<int64_t>(out.y);
    if (tracksDamage) {
      shownFirst_ = FirstShownCommand(list);
      bounds_.resize(list.commands.size());
      for (size_t i = 0; i < list.commands.size(); ++i)
        bounds_[i] = i >= shownFirst_ ? CommandBounds(list.commands[i]) : SDL_Rect{0, 0, 0, 0};
    }
  }
  if (window_) {
    // A partial frame shows only its rects (the window's framebuffer is the target).
    SDL_RenderFlush(renderer_);
    bool shown = false;
    if (partial) {
      std::vector<SDL_Rect> rects = damage_;
      const PixelRect canvas = CanvasRect();
      for (SDL_Rect& r : rects) {
        r.x += canvas.x;
        r.y += canvas.y;
      }
      shown = SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
    }
    if (!shown) SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderFlush(renderer_);
  }
  lastList_ = list;
  shownBounds_.swap(bounds_);
  lastOutput_ = out;
  damaged_ = false;
  drewFrame_ = true;
  ++framesRendered_;
  texts_->EndFrame();
  sprites_->EndFrame();
  if (baker_) baker_->EndFrame();
  masked_->EndFrame();
}

// Scene y grows upwards and output y downwards. With an output height of 500 and a scale of 0.5,
// scene y = 200 lands on 500 - 100 = 400.
SDL_FPoint SdlRenderer::ToOutput(Vec2 p) const { return {p.x * scale_.x, outputHeight_ - p.y * scale_.y}; }

void SdlRenderer::SetUpFrame(const DrawList& list) {
  if (letterbox_) {
    // The canvas's place in the window (SDL resets the viewport when the window resizes).
    const PixelRect canvas = CanvasRect();
    const SDL_Rect viewport{canvas.x, canvas.y, canvas.w, canvas.h};
    SDL_RenderSetViewport(renderer_, &viewport);
  }
  const Vec2 out = OutputSize();
  scale_ = {list.screenSize.x > 0 ? out.x / list.screenSize.x : 1.f,
            list.screenSize.y > 0 ? out.y / list.screenSize.y : 1.f};
  outputHeight_ = out.y;
}

void SdlRenderer::Render(const DrawList& list) {
  SetUpFrame(list);
  // A full frame has no damage rect to stay inside. With the flag off, ApplyClip removes the clip
  // altogether for commands that have none.
  frameClipOn_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color clear = ToSdlColor(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  const size_t first = software_ ? FirstShownCommand(list) : 0;
  if (drawOnDemand_) {
    // A still drawn on demand: what earlier stills held and this one cannot use goes first.
    std::unordered_set<std::string_view> used;
    for (size_t i = first; i < list.commands.size(); ++i)
      if (const auto* image = std::get_if<DrawImage>(&list.commands[i]); image && !image->sprite.empty())
        used.insert(image->sprite);
    // The set starts at the first shown command, so sprites used only below it are let go as well.
    sprites_->Retain(used);
    if (baker_) baker_->Retain(used);
  }
  // Rebuilt from nothing by the DrawCommandNow calls that follow, so a sprite that is now baked
  // drops off the list.
  standIns_.clear();
  for (size_t i = first; i < list.commands.size(); ++i) DrawCommandNow(list.commands[i], i);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawCommandNow(const DrawCommand& command, size_t index) {
  // DrawUprightImage raises this flag deep inside the drawing of one command. Clearing it first
  // ties it to the command at this index.
  drewStandIn_ = false;
  if (const auto* image = std::get_if<DrawImage>(&command))
    DrawImageCommand(*image);
  else
    DrawTextCommand(std::get<DrawText>(command));
  // The check against the last entry only stops direct repeats. Under several damage rects an
  // index can still appear twice, which merely makes FindDamage add the same rect again.
  if (drewStandIn_ && (standIns_.empty() || standIns_.back() != index)) standIns_.push_back(index);
}

namespace {

// Rects that overlap or nearly touch are drawn as one; beyond this many, as their union.
constexpr int kDamageJoinGap = 8;
// More rects mean more passes over the command list, as RenderDamage walks it once for each. The
// seventh separate rect makes AddDamage fold them all into one.
constexpr size_t kMaxDamageRects = 6;
// A frame whose damage covers more of the output than this is drawn in full.
constexpr double kMaxDamageShare = 0.6;

bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  // Both axes must come close. If a spans x 0 to 10, a b starting at 17 is near (17 - 8 = 9 < 10)
  // and one starting at 18 is not (10 < 10 fails).
  return a.x - kDamageJoinGap < b.x + b.w && b.x - kDamageJoinGap < a.x + a.w && a.y - kDamageJoinGap < b.y + b.h &&
         b.y - kDamageJoinGap < a.y + a.h;
}

void AddDamage(std::vector<SDL_Rect>& damage, SDL_Rect r) {
  // Commands that are hidden or draw nothing have an empty rect. Adding one would stretch a union
  // towards the output's corner for no reason.
  if (r.w <= 0 || r.h <= 0) return;
  for (size_t i = 0; i < damage.size();) {
    if (Near(damage[i], r)) {
      SDL_UnionRect(&damage[i], &r, &r);
      damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the grown rect may now reach others
    } else {
      ++i;
    }
  }
  // Here r is near none of the remaining rects, and they are not near each other. That keeps the
  // list free of overlaps, which the area sums and the blending in RenderDamage rely on.
  damage.push_back(r);
  if (damage.size() > kMaxDamageRects) {
    SDL_Rect all = damage[0];
    for (const SDL_Rect& d : damage) SDL_UnionRect(&all, &d, &all);
    damage.assign(1, all);
  }
}

}  // namespace

bool SdlRenderer::FindDamage(const DrawList& list, std::vector<SDL_Rect>& damage) {
  // Compares the new list with lastList_ and collects the changed output rects, filling bounds_
  // for the new list on the way. False means a full frame is needed, and then bounds_ may be stale
  // or incomplete.
  damage.clear();
  const DrawList& shown = lastList_;
  // A new screen size moves everything and a new clear colour shows wherever nothing is drawn, so
  // neither can be put down to single commands.
  if (list.screenSize != shown.screenSize || list.clearColor != shown.clearColor ||
      shownBounds_.size() != shown.commands.size())
    return false;
  const size_t oldN = shown.commands.size(), newN = list.commands.size();
  bounds_.resize(newN);
  // Commands at the same place in both lists are compared one to one; where the counts
  // differ, the same runs at the start and at the end are, and everything between is damage.
  size_t head = 0, tail = 0;
  // With equal counts every position is compared in the loop below. That keeps damage small when a
  // few scattered commands change, where matching from both ends would damage all that lies
  // between them.
  if (oldN == newN) {
    head = newN;
  } else {
    while (head < oldN && head < newN && list.commands[head] == shown.commands[head]) ++head;
    // The limits keep a command from being matched from both ends. Going from A B C D to A X B C D
    // gives head 1 and tail 3, which leaves only X as damage. Going from A A to A gives head 1 and
    // tail 0, so the second old A is damage.
    while (tail < oldN - head && tail < newN - head &&
           list.commands[newN - 1 - tail] == shown.commands[oldN - 1 - tail])
      ++tail;
  }
  const SDL_Rect output{0, 0, static_cast<int>(OutputSize().x), static_cast<int>(OutputSize().y)};
  // Cutting to the output first means that changes beyond its edges add no damage, and that the
  // area below counts only real pixels.
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect in;
    if (SDL_IntersectRect(&r, &output, &in)) AddDamage(damage, in);
  };
  // What lies under an opaque image covering the output shows in neither frame.
  const size_t shownFirst = shownFirst_, first = FirstShownCommand(list);
  // The old value is held in shownFirst for judging the previous frame's commands. From here on
  // the member describes the new list, and RenderDamage starts from it.
  shownFirst_ = first;
  auto addOld = [&](size_t i) {
    // Both rects of a changed command matter: the old one to wipe what it left behind, and the new
    // one to draw it where it is now.
    if (i >= shownFirst) add(shownBounds_[i]);
  };
  auto addNew = [&](size_t i) {
    // Nothing is measured (nor a text laid out) for what does not show.
    bounds_[i] = i >= first ? CommandBounds(list.commands[i]) : SDL_Rect{0, 0, 0, 0};
    add(bounds_[i]);
  };
  for (size_t i = 0; i < head; ++i) {
    // When the counts differ, the head is already known to be equal, and the first test skips
    // comparing it again.
    if (oldN == newN && !(list.commands[i] == shown.commands[i])) {
      addOld(i);
      addNew(i);
    } else {
      // Reusing the rect saves measuring, and for text a layout. A command that was hidden carries
      // an empty rect over. If the image covering it changes or goes, that image's old rect spans
      // the output, so the area test below asks for a full frame that measures again.
      bounds_[i] = shownBounds_[i];
    }
  }
  // Matching commands at the end have moved to other indices, so each rect is copied from its old
  // place to its new one.
  for (size_t i = 0; i < tail; ++i) bounds_[newN - 1 - i] = shownBounds_[oldN - 1 - i];
  // What showed a changing sprite's stand-in is drawn again until it shows the sprite baked.
  for (const size_t i : standIns_)
    if (i < oldN) addOld(i);
  // With equal counts head is the whole length and tail is 0, so these two loops do nothing.
  // Otherwise they cover what was removed and what was inserted between the matching ends.
  for (size_t i = head; i < oldN - tail; ++i) addOld(i);
  for (size_t i = head; i < newN - tail; ++i) addNew(i);
  double area = 0;
  for (const SDL_Rect& r : damage) area += static_cast<double>(r.w) * r.h;
  // Past this share, clipping and repeated passes would gain little over a plain redraw. For a
  // 1000x500 output the limit is 300,000 pixels.
  return area <= kMaxDamageShare * static_cast<double>(output.w) * output.h;
}

void SdlRenderer::RenderDamage(const DrawList& list, const std::vector<SDL_Rect>& damage) {
  // Redraws each damage rect from the background up. It needs the bounds_ and shownFirst_ that
  // FindDamage has just set for this same list.
  const size_t first = shownFirst_;
  const SDL_Color clear = ToSdlColor(list.clearColor);
  standIns_.clear();
  for (const SDL_Rect& r : damage) {
    // ApplyClip cuts every command's own clip to this rect. Otherwise a command with a clip would
    // replace the one set here and blend a second time over pixels outside the damage.
    frameClipOn_ = true;
    frameClip_ = r;
    SDL_RenderSetClipRect(renderer_, &r);
    // The clear colour has to replace the old pixels, as SDL_RenderClear does in a full frame.
    // Blended with an alpha below 255, it would let the previous picture shine through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // All commands touching the rect are drawn again in list order, not just the changed ones,
    // because the fill has wiped everything there.
    for (size_t i = first; i < list.commands.size(); ++i)
      if (SDL_HasIntersection(&bounds_[i], &r)) DrawCommandNow(list.commands[i], i);
  }
  frameClipOn_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Rect SdlRenderer::CommandBounds(const DrawCommand& command) {
  // Finds the output rect a command may touch. It may be too large but not too small, since pixels
  // outside it would not be redrawn. The limits start inside out, so the first point sets all
  // four.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  auto add = [&](SDL_FPoint p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  };
  float spread = 0;  // outline copies reach this far past the quad, in pixels
  bool hasClip = false;
  Rect clip;
  if (const auto* image = std::get_if<DrawImage>(&command)) {
    for (const Vec2& c : image->corners) add(ToOutput(c));
    // The larger scale, rounded up, covers both ways of drawing an outline: the mesh, which scales
    // each axis, and the upright path, which uses at least one whole pixel.
    if (image->outlineWidth > 0) spread = std::max(1.f, std::ceil(image->outlineWidth * std::max(scale_.x, scale_.y)));
    hasClip = image->hasClip;
    clip = image->clip;
  } else {
    const DrawText& text = std::get<DrawText>(command);
    TextPlacement place;
    // Text that cannot be placed is not drawn by DrawTextCommand either, so it covers nothing.
    if (!PlaceText(text, place)) return {0, 0, 0, 0};
    if (place.upright) {
      add({static_cast<float>(place.dst.x), static_cast<float>(place.dst.y)});
      add({static_cast<float>(place.dst.x + place.dst.w), static_cast<float>(place.dst.y + place.dst.h)});
    } else {
      for (const MeshVertex& v : place.mesh.vertices) add(ToOutput(v.position));
    }
    hasClip = text.hasClip;
    clip = text.clip;
  }
  if (x1 < x0) return {0, 0, 0, 0};
  // A pixel more on every side: rounding and the rasteriser's edges.
  const int left = static_cast<int>(std::floor(x0 - spread)) - 1, top = static_cast<int>(std::floor(y0 - spread)) - 1;
  // An image without outline from x = 10.2 to 19.5 gives left = 10 - 1 = 9 and right = 20 + 1 =
  // 21, so a rect 12 pixels wide.
  const int right = static_cast<int>(std::ceil(x1 + spread)) + 1, bottom = static_cast<int>(std::ceil(y1 + spread)) + 1;
  SDL_Rect r{left, top, right - left, bottom - top};
  if (hasClip) {
    // Rounded as in ApplyClip, so the rect measured here ends at the same pixels as the clip used
    // for drawing.
    const long cx0 = std::lround(clip.x * scale_.x), cx1 = std::lround((clip.x + clip.width) * scale_.x);
    const long ctop = std::lround(outputHeight_ - (clip.y + clip.height) * scale_.y);
    const long cbottom = std::lround(outputHeight_ - clip.y * scale_.y);
    const SDL_Rect c{static_cast<int>(cx0), static_cast<int>(ctop), static_cast<int>(cx1 - cx0),
                     static_cast<int>(cbottom - ctop)};
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &c, &in)) return {0, 0, 0, 0};
    r = in;
  }
  return r;
}

size_t SdlRenderer::FirstShownCommand(const DrawList& list) {
  // Searches from the topmost command down and stops at the first image for which CoversOutput
  // holds. The result 0 can mean either that the bottom command covers or that none does; in both
  // cases drawing starts at the beginning.
  for (size_t i = list.commands.size(); i-- > 0;)
    if (const auto* image = std::get_if<DrawImage>(&list.commands[i]); image && CoversOutput(*image)) return i;
  return 0;
}

bool SdlRenderer::CoversOutput(const DrawImage& image) {
  if (image.filled || ToSdlColor(image.color).a != 255) return false;
  SDL_Rect rect;
  if (!UprightRect(image.corners, rect)) return false;
  const Vec2 out = OutputSize();
  if (rect.x > 0 || rect.y > 0 || rect.x + rect.w < out.x || rect.y + rect.h < out.y) return false;
  if (image.hasClip) {
    const Rect& c = image.clip;
    if (std::lround(c.x * scale_.x) > 0 || std::lround((c.x + c.width) * scale_.x) < out.x ||
        std::lround(outputHeight_ - (c.y + c.height) * scale_.y) > 0 ||
        std::lround(outputHeight_ - c.y * scale_.y) < out.y)
      return false;
  }
  if (image.sprite.empty()) return true;  // an opaque fill
  const SpriteTexture* sprite = sprites_->Get(image.sprite);
  return sprite && sprite->opaque;
}

bool SdlRenderer::ApplyClip(bool hasClip, const Rect& clip) {
  if (!hasClip) {
    // The clip of the command before is still set in SDL, so having no clip must be set too: back
    // to the damage rect in a partial frame, or to none.
    SDL_RenderSetClipRect(renderer_, frameClipOn_ ? &frameClip_ : nullptr);
    return true;
  }
  // The edges are rounded, not the width, so clips that touch in the scene share a pixel edge. At
  // a scale of 0.5, clips 0 to 5 and 5 to 10 become 0 to 3 and 3 to 5, with no gap or overlap.
  const long x0 = std::lround(clip.x * scale_.x), x1 = std::lround((clip.x + clip.width) * scale_.x);
  const long top = std::lround(outputHeight_ - (clip.y + clip.height) * scale_.y);
  const long bottom = std::lround(outputHeight_ - clip.y * scale_.y);
  // On false SDL's clip is left as the previous command set it, so the caller must not draw.
  if (x1 <= x0 || bottom <= top) return false;  // nothing shows through an empty clip
  SDL_Rect r{static_cast<int>(x0), static_cast<int>(top), static_cast<int>(x1 - x0), static_cast<int>(bottom - top)};
  if (frameClipOn_) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &frameClip_, &in)) return false;
    r = in;
  }
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SdlRenderer::DrawMesh(const ImageMesh& mesh, SDL_Texture* texture, const Color& color, Vec2 offset) {
  const SDL_Color c = ToSdlColor(color);
  // A fully transparent colour draws nothing, so the vertices need not be built.
  if (c.a == 0) return;
  vertexBuffer_.clear();
  for (const MeshVertex& v : mesh.vertices) {
    // The offset is added in scene units before the conversion, so an outline grows with the
    // output's scale.
    SDL_FPoint p = ToOutput(v.position + offset);
    vertexBuffer_.push_back({p, c, {v.uv.x, v.uv.y}});
  }
  // SDL's software renderer turns triangle pairs that form an upright rectangle into a
  // blit, which can mirror but not transpose: a sprite turned a quarter would come out
  // mirrored. For such meshes every triangle is split at its centroid, so that no two
  // triangles form a rectangle and each is drawn as it is.
  if (texture && Transposed(mesh)) {
    expanded_.clear();
    // Each triangle a, b, d becomes three that meet at its centroid g, so a quad's 6 indices turn
    // into 18 vertices. Only expanded_ grows here, which keeps the references into vertexBuffer_
    // valid.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const SDL_Vertex& a = vertexBuffer_[mesh.indices[i]];
      const SDL_Vertex& b = vertexBuffer_[mesh.indices[i + 1]];
      const SDL_Vertex& d = vertexBuffer_[mesh.indices[i + 2]];
      // Position and texture coordinate are averaged alike, so g lies exactly where the unsplit
      // triangle would have shown that texel, and the picture does not change.
      const SDL_Vertex g{
          {(a.position.x + b.position.x + d.position.x) / 3, (a.position.y + b.position.y + d.position.y) / 3},
          c,
          {(a.tex_coord.x + b.tex_coord.x + d.tex_coord.x) / 3, (a.tex_coord.y + b.tex_coord.y + d.tex_coord.y) / 3}};
      for (const SDL_Vertex* v : {&g, &a, &b, &g, &b, &d, &g, &d, &a}) expanded_.push_back(*v);
    }
    SDL_RenderGeometry(renderer_, texture, expanded_.data(), static_cast<int>(expanded_.size()), nullptr, 0);
    return;
  }
  SDL_RenderGeometry(renderer_, texture, vertexBuffer_.data(), static_cast<int>(vertexBuffer_.size()),
                     mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

// ---------------------------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------------------------
void SdlRenderer::DrawImageCommand(const DrawImage& image) {
  // Masked images take their own path before sprites_ is asked, since they get their sprites from
  // maskedSprites_.
  if (image.mask) {
    if (ApplyClip(image.hasClip, image.clip)) DrawMaskedImage(image);
    return;
  }
  const SpriteTexture* sprite = nullptr;
  if (!image.sprite.empty()) {
    sprite = sprites_->Get(image.sprite);
    if (!sprite) return;
  }
  // Written as a negation so that a fill amount that is not a number also draws nothing.
  if (image.filled && !(image.fillAmount > 0)) return;
  if (!ApplyClip(image.hasClip, image.clip)) return;
  if (software_) {
    SDL_Rect rect;
    if (UprightRect(image.corners, rect)) {
      if (rect.w <= 0 || rect.h <= 0) return;  // smaller than a pixel
      // False hands the image on to the mesh below. That happens for fills other than horizontal
      // and vertical ones, and when the baker has no copy to give.
      if (DrawUprightImage(image, sprite, rect)) return;
    }
  }
  SDL_Texture* texture = sprite ? sprites_->TextureOf(*sprite) : nullptr;
  if (sprite && !texture) return;
  // A plain colour has no sprite size, so a unit size stands in for it.
  const ImageMesh mesh = BuildImageMesh(image, sprite ? sprite->size : Vec2{1, 1});
  if (mesh.Empty()) return;
  if (image.outlineWidth > 0) {
    Color outline = image.outlineColor;
    // The outline fades together with its image. At an image alpha of 0.5, an outline alpha of 0.8
    // becomes 0.4.
    outline.a *= image.color.a;
    // The shifted copies go first so that the image covers their middle and only the rim stays
    // visible.
    for (Vec2 o : kOutlineOffsets) DrawMesh(mesh, texture, outline, o * image.outlineWidth);
  }
  DrawMesh(mesh, texture, image.color, {0, 0});
}

void SdlRenderer::DrawMaskedImage(const DrawImage& image) {
  const SpriteTexture* sprite = nullptr;
  if (!image.sprite.empty()) {
    sprite = maskedSprites_->Get(image.sprite);
    if (!sprite || !sprite->pixels) return;
  }
  // Drawn at the quad's size in output pixels: a plain copy when upright, else a textured quad.
  const SDL_FPoint ll = ToOutput(image.corners[0]), ul = ToOutput(image.corners[1]), lr = ToOutput(image.corners[3]);
  const int w = static_cast<int>(std::lround(std::hypot(lr.x - ll.x, lr.y - ll.y)));
  const int h = static_cast<int>(std::lround(std::hypot(ul.x - ll.x, ul.y - ll.y)));
  SDL_Texture* texture = masked_->Get(image, sprite ? sprite->pixels : nullptr, w, h);
  if (!texture) return;
  SDL_Rect rect;
  if (UprightRect(image.corners, rect)) {
    SDL_RenderCopy(renderer_, texture, nullptr, &rect);
    return;
  }
  ImageMesh mesh;
  mesh.vertices = {
      {image.corners[0], {0, 1}}, {image.corners[1], {0, 0}}, {image.corners[2], {1, 0}}, {image.corners[3], {1, 1}}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  DrawMesh(mesh, texture, Color::White(), {0, 0});
}

bool SdlRenderer::UprightRect(const Vec2 corners[4], SDL_Rect& out) const {
  const SDL_FPoint ll = ToOutput(corners[0]), ul = ToOutput(corners[1]), ur = ToOutput(corners[2]),
                   lr = ToOutput(corners[3]);
  constexpr float kEps = 0.01f;
  // The corners run lower left, upper left, upper right, lower right. The last two tests reject
  // mirrored and upside-down quads, which a plain copy could not draw. A quad of zero size passes,
  // so callers check the rect; on false it is left unset.
  if (std::fabs(ll.x - ul.x) > kEps || std::fabs(lr.x - ur.x) > kEps || std::fabs(ll.y - lr.y) > kEps ||
      std::fabs(ul.y - ur.y) > kEps || lr.x < ll.x || ul.y > ll.y)
    return false;
  // Each edge is rounded on its own, so images that touch stay touching. Edges at 10.4 and 20.6
  // become 10 and 21, a width of 11.
  const long x0 = std::lround(ll.x), x1 = std::lround(lr.x), y0 = std::lround(ul.y), y1 = std::lround(ll.y);
  out = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

bool SdlRenderer::DrawUprightImage(const DrawImage& image, const SpriteTexture* sprite, const SDL_Rect& rect) {
  // The part shown: all of it, or a horizontal or vertical fill's share.
  SDL_Rect part = rect;
  if (image.filled) {
    if (image.fillMethod != FillMethod::Horizontal && image.fillMethod != FillMethod::Vertical) return false;
    const float a = std::min(image.fillAmount, 1.f);
    const bool fromEnd = image.fillOrigin == 1;  // right, or top
    if (image.fillMethod == FillMethod::Horizontal) {
      part.w = static_cast<int>(std::lround(rect.w * a));
      if (fromEnd) part.x = rect.x + rect.w - part.w;
    } else {
      part.h = static_cast<int>(std::lround(rect.h * a));
      if (!fromEnd) part.y = rect.y + rect.h - part.h;
    }
    if (part.w <= 0 || part.h <= 0) return true;
  }
  const int outline =
      image.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(image.outlineWidth * scale_.x))) : 0;
  Color outlineColor = image.outlineColor;
  outlineColor.a *= image.color.a;

  if (!sprite) {
    auto fill = [&](const Color& color, int dx, int dy) {
      const SDL_Color c = ToSdlColor(color);
      if (c.a == 0) return;
      SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      const SDL_Rect r{part.x + dx, part.y + dy, part.w, part.h};
      SDL_RenderFillRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    };
    if (outline)
      for (Vec2 o : kOutlineOffsets)
        fill(outlineColor, static_cast<int>(o.x) * outline, -static_cast<int>(o.y) * outline);
    fill(image.color, 0, 0);
    return true;
  }

  // Sprites: a copy baked at this size and tint, then copied unscaled.
  float sceneBorder[4];
  float outBorder[4];
  const bool sliced = SlicedBorders(image, sprite->size, sceneBorder);
  if (sliced) {
    outBorder[0] = sceneBorder[0] * scale_.x;
    outBorder[1] = sceneBorder[1] * scale_.y;
    outBorder[2] = sceneBorder[2] * scale_.x;
    outBorder[3] = sceneBorder[3] * scale_.y;
  }
  auto copy = [&](const Color& color, int dx, int dy) {
    const SDL_Color c = ToSdlColor(color);
    if (c.a == 0) return true;
    if (surface_ && !sliced && sprite->pixels && rect.w == sprite->pixels->w && rect.h == sprite->pixels->h &&
        c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
      BlitSprite(*sprite, {part.x - rect.x, part.y - rect.y, part.w, part.h},
                 {part.x + dx, part.y + dy, part.w, part.h});
      return true;
    }
    const BakedImage* baked = baker_->Get(image.sprite, sprite->pixels, rect.w, rect.h, c, sliced ? outBorder : nullptr,
                                          sliced ? image.border : nullptr);
    if (!baked) return false;
    const SDL_Rect dst{part.x + dx, part.y + dy, part.w, part.h};
    if (baked->exact) {
      const SDL_Rect src{part.x - rect.x, part.y - rect.y, part.w, part.h};
      CopyBaked(*baked, src, dst);
      return true;
    }
    // A changing sprite: its untinted copy, scaled and modulated by SDL.
    const float fx = static_cast<float>(baked->width) / static_cast<float>(rect.w);
    const float fy = static_cast<float>(baked->height) / static_cast<float>(rect.h);
    const SDL_Rect src{static_cast<int>(std::lround((part.x - rect.x) * fx)),
                       static_cast<int>(std::lround((part.y - rect.y) * fy)),
                       std::max(1, static_cast<int>(std::lround(part.w * fx))),
                       std::max(1, static_cast<int>(std::lround(part.h * fy)))};
    drewStandIn_ = true;
    SDL_SetTextureColorMod(baked->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(baked->texture, c.a);
    SDL_RenderCopy(renderer_, baked->texture, &src, &dst);
    return true;
  };
  if (outline)
    for (Vec2 o : kOutlineOffsets)
      if (!copy(outlineColor, static_cast<int>(o.x) * outline, -static_cast<int>(o.y) * outline)) return false;
  return copy(image.color, 0, 0);
}

void SdlRenderer::CopyBaked(const BakedImage& baked, const SDL_Rect& src, const SDL_Rect& dst) {
  const SDL_Rect& solid = baked.solid;
  // With no known opaque area, the whole part is blended.
  if (solid.w <= 0 || solid.h <= 0) {
    SDL_RenderCopy(renderer_, baked.texture, &src, &dst);
    return;
  }
  // The opaque inside copied plainly, the bands above, below, left and right of it blended.
  const int dx = dst.x - src.x, dy = dst.y - src.y;
  auto copy = [&](SDL_Rect r) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &src, &in)) return;
    const SDL_Rect out{in.x + dx, in.y + dy, in.w, in.h};
    SDL_RenderCopy(renderer_, baked.texture, &in, &out);
  };
  // The four bands and the solid area tile the copy without overlap. For a 100x60 copy with a
  // solid of 80x40 at (10,8), the bands are 100x8 above, 10x40 on either side and 100x12 below. An
  // overlap would blend translucent pixels twice.
  const int x1 = solid.x + solid.w, y1 = solid.y + solid.h;
  copy({0, 0, baked.width, solid.y});
  copy({0, solid.y, solid.x, solid.h});
  copy({x1, solid.y, baked.width - x1, solid.h});
  copy({0, y1, baked.width, baked.height - y1});
  SDL_SetTextureBlendMode(baked.texture, SDL_BLENDMODE_NONE);
  copy(solid);
  // The texture is cached and used again, so its blend mode must be back for the next copy's
  // translucent edges.
  SDL_SetTextureBlendMode(baked.texture, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::BlitSprite(const SpriteTexture& sprite, const SDL_Rect& src, const SDL_Rect& dst) {
  SDL_RenderFlush(renderer_);  // what is queued lands first
  SDL_Rect clip;
  // A direct blit goes past the renderer and its clip, so the same clip has to be set on the
  // surface. Otherwise the sprite would run over its clip or the damage rect.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetClipRect(surface_, &clip);
  } else {
    SDL_SetClipRect(surface_, nullptr);
  }
  SDL_Surface* pixels = sprite.pixels;
  const int dx = dst.x - src.x, dy = dst.y - src.y;
  auto blit = [&](SDL_Rect r, SDL_BlendMode mode) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &src, &in)) return;
    SDL_Rect out{in.x + dx, in.y + dy, in.w, in.h};
    // The mode stays on the sprite's surface, so each blit sets the one it needs instead of
    // trusting the last.
    SDL_SetSurfaceBlendMode(pixels, mode);
    SDL_BlitSurface(pixels, &in, surface_, &out);
  };
  const SDL_Rect& solid = sprite.solid;
  if (sprite.opaque) {
    blit({0, 0, pixels->w, pixels->h}, SDL_BLENDMODE_NONE);
  } else if (solid.w <= 0 || solid.h <= 0) {
    blit({0, 0, pixels->w, pixels->h}, SDL_BLENDMODE_BLEND);
  } else {
    // The same five pieces as in CopyBaked, with only the bands around the solid area paying for
    // blending.
    const int x1 = solid.x + solid.w, y1 = solid.y + solid.h;
    blit({0, 0, pixels->w, solid.y}, SDL_BLENDMODE_BLEND);
    blit({0, solid.y, solid.x, solid.h}, SDL_BLENDMODE_BLEND);
    blit({x1, solid.y, pixels->w - x1, solid.h}, SDL_BLENDMODE_BLEND);
    blit({0, y1, pixels->w, pixels->h - y1}, SDL_BLENDMODE_BLEND);
    blit(solid, SDL_BLENDMODE_NONE);
  }
  // The clip was meant for this sprite only. Left on, it would cut later work on the surface.
  SDL_SetClipRect(surface_, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------
bool SdlRenderer::PlaceText(const DrawText& text, TextPlacement& place) {
  const Vec2* c = text.corners;
  const Vec2 alongX = c[3] - c[0], alongY = c[1] - c[0];
  const float w = alongX.Length(), h = alongY.Length();
  // No line can be broken to a width of zero. Without wrapping, an empty box is fine and only
  // serves as an anchor for the text.
  if (text.wrap && w <= 0) return false;
  // Zero tells the text cache not to wrap.
  const float wrapPixels = text.wrap ? w * scale_.x : 0.f;
  const int pixelSize = PixelSize(text);
  // An outlined label is one texture with its outline baked in.
  const int outline =
      text.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale_.x))) : 0;
  const TextImage* image = outline > 0 ? texts_->GetOutlined(text, pixelSize, wrapPixels, outline, text.outlineColor)
                                       : texts_->Get(text, pixelSize, wrapPixels, std::nullopt);
  if (!image) return false;
  place.image = image;

  // The block in the label's own frame (x along its bottom edge, y up its left edge).
  const Vec2 ex = w > 0 ? alongX / w : Vec2{1, 0};
  // A box without width or height has no direction of its own, so the scene's axes are used, which
  // also avoids dividing by zero.
  const Vec2 ey = h > 0 ? alongY / h : Vec2{0, 1};
  const float margin = static_cast<float>(image->margin);
  // The size of the text alone in scene units. The outline's margin is left out so that an
  // outlined label lines up like a plain one.
  const float blockW = image->textWidth / scale_.x, blockH = (image->height - 2 * margin) / scale_.y;
  // Offsets from the lower left corner. They turn negative when the block is larger than the box:
  // centred text 140 wide in a box of 100 starts at -20 and sticks out equally on both sides.
  float left = 0, bottom = 0;
  if (text.alignH == TextAlignH::Center)
    left = (w - blockW) * 0.5f;
  else if (text.alignH == TextAlignH::Right)
    left = w - blockW;
  if (text.alignV == TextAlignV::Top)
    bottom = h - blockH;
  else if (text.alignV == TextAlignV::Middle)
    bottom = (h - blockH) * 0.5f;
  // The texture begins padLeft pixels before the text does, so it is moved left by that much to
  // keep the text itself aligned.
  left -= image->padLeft / scale_.x;
  const float texW = image->width / scale_.x;
  place.upright = std::fabs(ex.x - 1) < 1e-4f && std::fabs(ey.y - 1) < 1e-4f;
  if (place.upright) {
    // Whole output pixels keep glyphs sharp.
    left = std::round((c[0].x + left) * scale_.x) / scale_.x - c[0].x;
    // The rounding is done on the position in output pixels and then turned back. With a scale of
    // 0.5, a corner at y = 10 and bottom = 3, 13 becomes 6.5 pixels, rounds to 7, and bottom
    // becomes 14 - 10 = 4.
    bottom = std::round((c[0].y + bottom) * scale_.y) / scale_.y - c[0].y;
  }
  auto at = [&](float x, float y) { return c[0] + ex * x + ey * y; };
  if (place.upright) {
    // One output pixel per texel: a plain copy.
    const SDL_FPoint topLeft = ToOutput(at(left, bottom + blockH));
    const int m = image->margin;
    // topLeft is the corner of the text block, and the texture has its margin above that, so it
    // starts m pixels higher.
    place.dst = {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)) - m, image->width,
                 image->height};
    return true;
  }
  // The quad is widened by the margin at both ends, so that the full texture height, outline
  // included, maps onto it without being squeezed.
  const float below = bottom - margin / scale_.y, above = bottom + blockH + margin / scale_.y;
  place.mesh.vertices = {{at(left, below), {0, 1}},
                         {at(left, above), {0, 0}},
                         {at(left + texW, above), {1, 0}},
                         {at(left + texW, below), {1, 1}}};
  place.mesh.indices = {0, 1, 2, 0, 2, 3};
  return true;
}

void SdlRenderer::DrawTextCommand(const DrawText& text) {
  TextPlacement place;
  // The clip is set only once there is something to place, and a clip that lets nothing through
  // ends the command here.
  if (!PlaceText(text, place) || !ApplyClip(text.hasClip, text.clip)) return;
  if (place.upright)
    SDL_RenderCopy(renderer_, place.image->texture, nullptr, &place.dst);
  else
    DrawMesh(place.mesh, place.image->texture, Color::White(), {0, 0});
}

int SdlRenderer::PixelSize(const DrawText& text) {
  const int size = std::max(1, static_cast<int>(std::lround(text.size * scale_.y)));
  // Without fitting, the wanted size stands, even if the text runs out of its box.
  if (!text.fit) return size;
  const Vec2* c = text.corners;
  const float w = (c[3] - c[0]).Length() * scale_.x, h = (c[1] - c[0]).Length() * scale_.y;
  // The upper limit is at least 1 because size was held to that above, so the clamp has a valid
  // range even when minSize is larger than the size itself.
  const int minSize = std::clamp(static_cast<int>(std::lround(text.minSize * scale_.y)), 1, size);
  return texts_->FitSize(text, size, minSize, text.wrap ? w : 0.f, w, h);
}

SdlRenderer::TextFit SdlRenderer::FitText(const DrawText& text) {
  const Vec2* c = text.corners;
  // Measures without drawing, using the same pixel size and wrap width as PlaceText, so the answer
  // matches what a draw at the current scale_ would show.
  const float w = (c[3] - c[0]).Length() * scale_.x, h = (c[1] - c[0]).Length() * scale_.y;
  TextFit fit;
  fit.pixelSize = PixelSize(text);
  const TextBlockSize block = texts_->Measure(text, fit.pixelSize, text.wrap ? w : 0.f);
  fit.lines = block.lines;
  fit.width = block.width;
  fit.height = block.height;
  fit.brokeWord = block.brokeWord;
  // Half a pixel of slack absorbs rounding. Height counts only from the second line on, so a
  // single line taller than its box is not reported as overflowing.
  fit.overflows = block.overflows || block.width > w + 0.5f || (block.lines > 1 && block.height > h + 0.5f);
  return fit;
}

// ---------------------------------------------------------------------------------------------
// Screenshots
// ---------------------------------------------------------------------------------------------
bool SdlRenderer::SaveScreenshot(const std::string& path) {
  if (hasPending_) {
    hasPending_ = false;
    DrawNow(pendingList_);
  }
  if (!drewFrame_) {
    Log::Errorf("screenshot '{}': no frame has been drawn yet", path);
    return false;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);

  SDL_Surface* shot = surface_;
  if (window_) {
    // The window's back buffer is gone after presenting: draw the last frame again unshown.
    Render(lastList_);
    const Vec2 out = OutputSize();
    shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(out.x), static_cast<int>(out.y), 32,
                                          SDL_PIXELFORMAT_ARGB8888);
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      Log::Errorf("screenshot '{}': cannot read the window: {}", path, SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  } else {
    SDL_RenderFlush(renderer_);
  }
  std::string error;
  const bool ok = WritePng(shot, path, error, PngAlpha::Opaque);
  if (!ok) Log::Errorf("screenshot '{}': cannot write it: {}", path, error);
  if (shot != surface_) SDL_FreeSurface(shot);
  return ok;
}

bool SdlRenderer::ToggleFullscreen() {
  if (!window_) return false;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) NoteWindowSize();  // the size to come back to
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warningf("SdlRenderer: full screen could not be {}: {}", full ? "left" : "entered", SDL_GetError());
    return false;
  }
  // Back in a window: the size it had before, whatever the desktop made of it meanwhile.
  if (full && windowedSize_) SDL_SetWindowSize(window_, windowedSize_->w, windowedSize_->h);
  Invalidate();
  return true;
}

}  // namespace engine
