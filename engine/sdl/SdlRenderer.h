// The SDL2 renderer: draws a DrawList (images, filled images, nine-slices, solid quads,
// text, clip rects, outlines) into a window or into an offscreen surface, and saves the last
// frame as a PNG.
//
// Window mode opens a portrait, phone-shaped, resizable window fitted to the desktop, with
// vsync when the driver offers it; the scene's size follows the window (SdlInput applies
// resizes). Offscreen mode draws with SDL's software renderer into an SDL_Surface on the
// "dummy" video driver: no display, no GPU stack, a small memory footprint (tests,
// screenshots on machines without a display).
//
// SDL's software renderer keeps its target's pixels between frames (the window's own
// framebuffer, or the offscreen surface): a frame that differs from the one showing in a few
// commands redraws, and presents, only the rects those commands covered before and cover
// now. Every kFullFrameEvery-th frame is drawn in full, which keeps the caches' use of what
// holds still up to date.
//
// Scene space has y up; the renderer flips to the output's y-down pixels and scales when the
// list's screen size differs from the output. Depends on SDL2, SDL2_image, SDL2_ttf.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/sdl/ImageMesh.h"
#include "engine/sdl/SdlWindowFit.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SdlFonts;
class SdlImageBaker;
class SdlMaskedImages;
class SdlSpriteCache;
class SdlRasterCache;
class SdlTextCache;
struct BakedImage;
struct SpriteTexture;
struct TextImage;

struct SdlRendererOptions {
  enum class Mode { Window, Offscreen };
  Mode mode = Mode::Offscreen;
  // Offscreen: the surface's size. Window: the size to aim for (shrunk to fit the desktop,
  // keeping its aspect).
  Vec2 size{720, 1280};
  std::string title = "Bingo";
  bool vsync = true;
  // Offscreen: keep each frame's list and draw only the frame a screenshot saves (nobody sees
  // the others). For runs on a stepped clock, where drawing would be most of the work.
  bool drawOnDemand = false;
  // Where rasterised SVG sprites are kept between launches (DefaultRasterCacheDir()); empty:
  // every launch rasterises them.
  std::filesystem::path rasterCacheDir;
  // Window: where its size is kept between launches (read at the start, written at the end);
  // empty: the window always opens at its default size.
  std::filesystem::path windowSizeFile;
};

class SdlRenderer final : public Renderer {
 public:
  // ---- creation ---------------------------------------------------------------------------
  // A renderer, or nullptr (and a log line) when SDL cannot give one (no display, ...).
  [[nodiscard]] static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // ---- Renderer ---------------------------------------------------------------------------
  void Draw(const DrawList& list) override;
  bool SaveScreenshot(const std::string& path) override;
  std::optional<Vec2> SpriteSize(std::string_view sprite) override;
  Vec2 OutputSize() const override;
  bool Draws() const override { return true; }

  // ---- window -----------------------------------------------------------------------------
  bool Windowed() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  // The window's size in screen coordinates (mouse positions), which may differ from the
  // output's pixels on high-density displays; the output size when offscreen.
  Vec2 WindowSize() const;
  // True when presenting waits for the display's refresh.
  bool VsyncActive() const { return vsync_; }
  // Marks the window's contents lost (uncovered, restored): the next frame draws in full.
  void Invalidate() { damaged_ = true; }
  // Switches the window between desktop full screen and its windowed size (F11); offscreen
  // it does nothing. False (and a log line) when the display refused.
  bool ToggleFullscreen();
  // Where the canvas is drawn in the window's pixels: letterboxed at the design's aspect (the
  // whole output when offscreen). OutputSize() is its size.
  PixelRect CanvasRect() const;
  // The scene point under a point of the window (screen coordinates, y down) for a scene of
  // `screenSize`; points on the bars lie outside the scene.
  Vec2 WindowToScene(Vec2 windowPoint, Vec2 screenSize) const;
  // The window changed size: a windowed size (not full screen, not maximised) is the one to keep.
  void NoteWindowSize();

  // ---- text ---------------------------------------------------------------------------------
  // How a text command is drawn at this output size: its pixel size (after shrinking to fit),
  // lines and block size in pixels, whether a word had to be broken between characters, and
  // whether the block sticks out of the rect (wider than it, or more than one line and taller).
  struct TextFit {
    int pixelSize = 0;
    int lines = 0;
    float width = 0, height = 0;
    bool brokeWord = false;
    bool overflows = false;
  };
  TextFit FitText(const DrawText& text);
  // The list drawn last.
  const DrawList& LastList() const { return lastList_; }

  // ---- measurements -----------------------------------------------------------------------
  // Number of text textures kept.
  size_t CachedTextCount() const;
  // Number of sprites held, and of baked copies (software renderer; 0 otherwise).
  size_t CachedSpriteCount() const;
  size_t BakedCopyCount() const;
  // Bytes held by the sprites, the baked copies and the text textures.
  size_t CachedSpriteBytes() const;
  size_t BakedCopyBytes() const;
  size_t CachedTextBytes() const;
  // Frames drawn, and frames skipped because they equalled the one showing.
  int64_t FramesRendered() const { return framesRendered_; }
  int64_t FramesSkipped() const { return framesSkipped_; }
  // Frames drawn only where they differed from the one showing, and the output pixels the
  // last frame drew (its whole output when drawn in full, 0 when skipped).
  int64_t FramesPartial() const { return framesPartial_; }
  int64_t LastDrawnPixels() const { return lastDrawnPixels_; }

  // A frame in full at least this often, even when little changes.
  static constexpr int kFullFrameEvery = 20;

 private:
  SdlRenderer() = default;
  bool Init(const SdlRendererOptions& options);
  void DrawNow(const DrawList& list);
  void Render(const DrawList& list);
  // Scale and flip for the list at the current output size.
  void SetUpFrame(const DrawList& list);
  // Software targets: the rects of the output that must be drawn again for `list` against the
  // frame showing (fills bounds_ for every command); false when the whole frame must be drawn.
  bool FindDamage(const DrawList& list, std::vector<SDL_Rect>& damage);
  // Only the damaged rects of a frame: each cleared and drawn with what overlaps it.
  void RenderDamage(const DrawList& list, const std::vector<SDL_Rect>& damage);
  // The output pixels a command may touch (empty when none).
  SDL_Rect CommandBounds(const DrawCommand& command);
  // Draws command `index` of the list being drawn.
  void DrawCommandNow(const DrawCommand& command, size_t index);
  // Software renderer: the index of the last command that covers the whole output with
  // opaque pixels (what lies under it cannot show), or 0.
  size_t FirstShownCommand(const DrawList& list);
  bool CoversOutput(const DrawImage& image);
  void DrawImageCommand(const DrawImage& image);
  void DrawTextCommand(const DrawText& text);
  // Where a text command's texture goes: a plain copy to `dst` when upright, else `mesh`.
  struct TextPlacement {
    const TextImage* image = nullptr;
    bool upright = true;
    SDL_Rect dst{0, 0, 0, 0};
    ImageMesh mesh;
  };
  bool PlaceText(const DrawText& text, TextPlacement& place);
  // The pixel size a text command draws at (shrunk to fit when it asks to be).
  int PixelSize(const DrawText& text);
  // The output rect of an upright, unmirrored quad; false when it is turned or mirrored.
  bool UprightRect(const Vec2 corners[4], SDL_Rect& out) const;
  // Software renderer: fills and unscaled copies of baked sprites; false when the image
  // needs the general path.
  bool DrawUprightImage(const DrawImage& image, const SpriteTexture* sprite, const SDL_Rect& rect);
  // An image drawn through its mask.
  void DrawMaskedImage(const DrawImage& image);
  // Software renderer: an exact baked copy, its opaque inside copied without blending.
  void CopyBaked(const BakedImage& baked, const SDL_Rect& src, const SDL_Rect& dst);
  // Offscreen: a sprite drawn at its own size and untinted, blitted from its own pixels into
  // the target (no baked copy to hold), the opaque inside without blending.
  void BlitSprite(const SpriteTexture& sprite, const SDL_Rect& src, const SDL_Rect& dst);
  void DrawMesh(const ImageMesh& mesh, SDL_Texture* texture, const Color& color, Vec2 offset);
  bool ApplyClip(bool hasClip, const Rect& clip);
  SDL_FPoint ToOutput(Vec2 scenePoint) const;

  // The output's whole pixels (the window's, bars included).
  PixelRect FullOutput() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Vec2 design_{720, 1280};  // the canvas's aspect in a window
  bool letterbox_ = false;
  std::filesystem::path windowSizeFile_;
  std::optional<WindowExtent> windowedSize_;  // the last windowed size, kept at the end
  SDL_Surface* surface_ = nullptr;            // offscreen target
  bool videoInit_ = false;
  bool vsync_ = false;
  bool software_ = false;  // SDL's software renderer: take the fast paths
  std::unique_ptr<SdlFonts> fonts_;
  std::unique_ptr<SdlRasterCache> raster_;  // before the sprite caches that use it
  std::unique_ptr<SdlSpriteCache> sprites_;
  std::unique_ptr<SdlTextCache> texts_;
  std::unique_ptr<SdlImageBaker> baker_;           // software renderer only
  std::unique_ptr<SdlSpriteCache> maskedSprites_;  // sprites with their pixels, for masked images
  std::unique_ptr<SdlMaskedImages> masked_;
  // Per-frame state.
  Vec2 scale_{1, 1};  // scene units to output pixels
  float outputHeight_ = 0;
  bool drewFrame_ = false;
  bool drawOnDemand_ = false;
  bool hasPending_ = false;
  DrawList pendingList_;
  bool damaged_ = false;
  DrawList lastList_;  // what is showing (window screenshots draw it again)
  Vec2 lastOutput_;
  int64_t framesRendered_ = 0, framesSkipped_ = 0, framesPartial_ = 0;
  int64_t lastDrawnPixels_ = 0;
  int framesSinceFull_ = 0;
  // Per command of lastList_: the output pixels it may have touched (software targets).
  std::vector<SDL_Rect> shownBounds_, bounds_;
  std::vector<SDL_Rect> damage_;
  size_t shownFirst_ = 0;  // FirstShownCommand of lastList_
  // Commands of lastList_ drawn from a changing sprite's stand-in (scaled by SDL), in order.
  std::vector<size_t> standIns_;
  bool drewStandIn_ = false;
  // While a damaged rect is drawn: every command's clip is narrowed to it.
  bool frameClipOn_ = false;
  SDL_Rect frameClip_{0, 0, 0, 0};
  std::vector<SDL_Vertex> vertexBuffer_;
  std::vector<SDL_Vertex> expanded_;
};

}  // namespace engine
