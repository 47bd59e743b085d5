// Text layout into textures, cached by content.
#include "engine/sdl/SdlTextCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Frames a texture may go unused before it is freed.
constexpr uint64_t kKeepFrames = 30;

// Measuring for the layout: one chain at one pixel size.
class ChainMeasure final : public TextMeasure {
 public:
  ChainMeasure(SdlFonts& fonts, int chain, int size) : fonts_(fonts), chain_(chain), size_(size) {}
  int FontFor(char32_t c) override { return fonts_.FontFor(chain_, c); }
  // A missing face or a failed measurement counts as zero width, so the layout goes on without
  // that piece's extent. The copy into a string gives SDL_ttf the terminating zero a view may
  // lack.
  float Width(int font, std::string_view utf8) override {
    TTF_Font* face = fonts_.Face(chain_, font, size_);
    if (!face || utf8.empty()) return 0;
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }

 private:
  SdlFonts& fonts_;
  int chain_, size_;
};

bool HasThai(std::string_view utf8) {
  for (char32_t c : DecodeUtf8(utf8))
    if (c >= 0x0E00 && c <= 0x0E7F) return true;
  return false;
}

// Straight-alpha "over" of src onto dst at (x, y); both ARGB8888.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  // Clips to the destination, so x and y may be negative and src may stick out on any side. The
  // source is then indexed relative to x and y.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  for (int py = y0; py < y1; ++py) {
    const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + (py - y) * src->pitch);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + py * dst->pitch);
    for (int px = x0; px < x1; ++px) {
      const uint32_t sp = s[px - x];
      const uint32_t sa = sp >> 24;
      if (sa == 0) continue;
      const uint32_t dp = d[px];
      const uint32_t da = dp >> 24;
      // An opaque source hides what is below, and an empty destination has nothing to mix in, so
      // the pixel is copied with its exact colour.
      if (sa == 255 || da == 0) {
        d[px] = sp;
        continue;
      }
      // In 255ths of 255ths, rounded once at the end.
      const uint32_t outA255 = sa * 255 + da * (255 - sa);
      // Two half-covered pixels, sa = da = 128, give outA255 = 32640 + 16256 = 48896 and an alpha
      // of 192.
      const uint32_t outA = (outA255 + 127) / 255;
      auto channel = [&](int shift) {
        const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        // Weights each colour by its share of the coverage, then divides by the total to return to
        // straight alpha. With both alphas at 128, 255 over 0 gives 170. The sum stays near 255 *
        // 65025, well within 32 bits.
        return ((sc * sa * 255 + dc * da * (255 - sa) + outA255 / 2) / outA255) & 0xFF;
      };
      d[px] = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
}

void AppendColor(std::string& key, const Color& c) {
  // Keyed on the rounded bytes, so colours that would draw alike share one texture.
  const SDL_Color s = ToSdlColor(c);
  key += fmt::format("\x1f{:02x}{:02x}{:02x}{:02x}", s.r, s.g, s.b, s.a);
}

}  // namespace

SDL_Color ToSdlColor(const Color& c) {
  // Clamping first keeps values outside 0 to 1 from wrapping in the cast; 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts, size_t budgetBytes)
    : renderer_(renderer), fonts_(fonts), budget_(budgetBytes) {}

SdlTextCache::~SdlTextCache() {
  // Textures must go while renderer_ still exists.
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.image.texture);
}

std::string SdlTextCache::Key(const DrawText& text, int pixelSize, float wrapWidth,
                              const std::optional<Color>& recolor) const {
  // Whatever LayOut or RenderCanvas reads from the command has to be in the key, or a texture made
  // for other content would be returned. Wrap widths are rounded, so 199.6 and 200.4 share an
  // entry, and those of zero or less become 0.
  std::string key = fmt::format("{}\x1f{}\x1f{}\x1f{}", text.font, pixelSize,
                                wrapWidth > 0 ? std::lround(wrapWidth) : 0, static_cast<int>(text.alignH));
  if (recolor) AppendColor(key, *recolor);
  for (const TextRun& run : text.runs) {
    // Run colours count even with a recolour, because their alpha still scales it.
    AppendColor(key, run.color);
    // Marks where a run starts, so that "ab" + "c" and "a" + "bc" get different keys.
    key += '\x1e';
    key += run.text;
  }
  return key;
}

const TextImage* SdlTextCache::Get(const DrawText& text, int pixelSize, float wrapWidth,
                                   const std::optional<Color>& recolor) {
  // The lambda runs only on a miss, before Lookup returns, so capturing the arguments by reference
  // is enough.
  return Lookup(Key(text, pixelSize, wrapWidth, recolor), [&] { return Render(text, pixelSize, wrapWidth, recolor); });
}

const TextImage* SdlTextCache::GetOutlined(const DrawText& text, int pixelSize, float wrapWidth, int outlinePixels,
                                           const Color& outlineColor) {
  if (outlinePixels <= 0) return Get(text, pixelSize, wrapWidth, std::nullopt);
  std::string key = Key(text, pixelSize, wrapWidth, std::nullopt);
  // Keeps outlined textures apart from plain ones of the same text, and from other outline widths
  // and colours.
  key += fmt::format("\x1do{}", outlinePixels);
  AppendColor(key, outlineColor);
  return Lookup(std::move(key),
                [&] { return RenderOutlined(text, pixelSize, wrapWidth, outlinePixels, outlineColor); });
}

template <class Make>
const TextImage* SdlTextCache::Lookup(std::string key, Make&& make) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    // The stamp protects the texture from eviction for the rest of this frame.
    it->second.lastFrame = frame_;
    return &it->second.image;
  }
  std::optional<TextImage> image = make();
  // Failures are not stored, so the same text is tried again at the next call.
  if (!image) return nullptr;
  // Counted before the loop below, so that older textures make room for the new one; Free must
  // subtract the same formula.
  bytes_ += static_cast<size_t>(image->width) * image->height * 4;
  // Over budget: free the least recently used textures, never one drawn this frame.
  while (bytes_ > budget_ && !entries_.empty()) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& l, const auto& r) {
      return l.second.lastFrame < r.second.lastFrame;
    });
    // If the oldest was used in this frame, so were the rest, and the cache stays over budget for
    // now.
    if (oldest->second.lastFrame == frame_) break;
    Free(oldest);
  }
  auto [it, inserted] = entries_.emplace(std::move(key), Entry{*image, frame_});
  // The pointer holds for the rest of this frame, since entries stamped with it are not evicted.
  // It should not be kept longer, as a later Lookup or EndFrame may free the entry.
  return &it->second.image;
}

// Invalidates the iterator, which is why EndFrame takes the next one before calling.
void SdlTextCache::Free(std::unordered_map<std::string, Entry>::iterator it) {
  bytes_ -= static_cast<size_t>(it->second.image.width) * it->second.image.height * 4;
  SDL_DestroyTexture(it->second.image.texture);
  entries_.erase(it);
}

void SdlTextCache::EndFrame() {
  ++frame_;
  // The sweep runs on every tenth frame only, so a texture goes somewhat later than kKeepFrames:
  // one last used in frame 5 stays at 30 (25 unused) and goes at 40 (35 unused).
  if (frame_ % 10 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.lastFrame > kKeepFrames) Free(it);
    it = next;
  }
}

// ---------------------------------------------------------------------------------------------
// Rendering one block
// ---------------------------------------------------------------------------------------------
std::optional<SdlTextCache::Block> SdlTextCache::LayOut(const DrawText& text, int pixelSize, float wrapWidth) {
  if (!fonts_.Any() || text.runs.empty()) return std::nullopt;
  const int chain = fonts_.Chain(text.font);
  ChainMeasure measure(fonts_, chain, pixelSize);
  Block block;
  block.layout = LayoutText(text.runs, wrapWidth, measure);
  if (block.layout.lines.empty() || block.layout.width <= 0) return std::nullopt;
  // Vertical metrics over the faces this text uses, so mixed scripts share one baseline.
  for (int f : block.layout.fontsUsed) {
    TTF_Font* face = fonts_.Face(chain, f, pixelSize);
    if (!face) continue;
    block.ascent = std::max(block.ascent, TTF_FontAscent(face));
    // SDL_ttf gives the descent as a negative number below the baseline: -5 becomes 5 here.
    block.descent = std::max(block.descent, -TTF_FontDescent(face));
    block.lineSkip = std::max(block.lineSkip, TTF_FontLineSkip(face));
  }
  // The tallest ascent and the deepest descent may come from different faces, whose own line skips
  // could be too small for the two together.
  block.lineSkip = std::max(block.lineSkip, block.ascent + block.descent);
  if (block.lineSkip <= 0) return std::nullopt;
  return block;
}

TextBlockSize SdlTextCache::Measure(const DrawText& text, int pixelSize, float wrapWidth) {
  TextBlockSize size;
  const std::optional<Block> block = LayOut(text, pixelSize, wrapWidth);
  if (!block) return size;
  size.lines = static_cast<int>(block->layout.lines.size());
  size.width = block->layout.width;
  // The last line adds its glyph height rather than a full skip: three lines with skip 20, ascent
  // 15 and descent 4 make 2 * 20 + 19 = 59.
  size.height = static_cast<float>((size.lines - 1) * block->lineSkip + block->ascent + block->descent);
  size.brokeWord = block->layout.brokeWord;
  size.overflows = block->layout.overflows;
  return size;
}

// Returns the largest size from minSize to maxSize at which the text fits, measuring without
// drawing. With no room to shrink or no box width, maxSize comes back unmeasured.
int SdlTextCache::FitSize(const DrawText& text, int maxSize, int minSize, float wrapWidth, float boxWidth,
                          float boxHeight) {
  if (maxSize <= minSize || boxWidth <= 0) return maxSize;
  // Colours are left out, as they do not change the measurements; a text that only changes colour
  // reuses its size.
  std::string key = fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}", text.font, maxSize, minSize, std::lround(wrapWidth),
                                std::lround(boxWidth), std::lround(boxHeight));
  for (const TextRun& run : text.runs) {
    key += '\x1e';
    key += run.text;
  }
  if (auto it = fitSizes_.find(key); it != fitSizes_.end()) return it->second;
  auto fits = [&](int px) {
    const TextBlockSize b = Measure(text, px, wrapWidth);
    // Half a pixel of slack absorbs rounding. Height is checked only from two lines up, so a
    // single line may be taller than the box.
    return !b.brokeWord && !b.overflows && b.width <= boxWidth + 0.5f && (b.lines <= 1 || b.height <= boxHeight + 0.5f);
  };
  int chosen = maxSize;
  // The full size is tried first, so text that needs no shrinking costs one layout.
  if (!fits(maxSize)) {
    // Fitting is monotonic in the size: the largest size that fits, by halving.
    int lo = minSize, hi = maxSize - 1;
    // Stays the answer when nothing fits, so the result may still stick out of the box.
    chosen = minSize;
    while (lo <= hi) {
      // With sizes 10 to 20 and 13 the largest that fits: 14 fails, then 11, 12 and 13 fit, and
      // the search ends with 13.
      const int mid = lo + (hi - lo) / 2;
      if (fits(mid)) {
        chosen = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  // Emptying the whole map bounds its growth; the sizes are simply measured again.
  if (fitSizes_.size() > 4096) fitSizes_.clear();
  fitSizes_.emplace(std::move(key), chosen);
  return chosen;
}

// Draws the block onto a new surface that the caller must free, or returns nullptr. padLeft and
// textWidth are set only on success.
SDL_Surface* SdlTextCache::RenderCanvas(const DrawText& text, int pixelSize, float wrapWidth,
                                        const std::optional<Color>& recolor, int& padLeft, float& textWidth) {
  const std::optional<Block> block = LayOut(text, pixelSize, wrapWidth);
  if (!block) return nullptr;
  const TextLayout& layout = block->layout;
  const int ascent = block->ascent, descent = block->descent, lineSkip = block->lineSkip;
  const int chain = fonts_.Chain(text.font);

  const int lines = static_cast<int>(layout.lines.size());
  // Added at the left and right only. At size 40 it is 10 pixels a side, and it never drops below
  // 2.
  const int pad = std::max(2, pixelSize / 4);  // room for overhanging glyphs
  const int width = static_cast<int>(std::ceil(layout.width)) + 2 * pad;
  const int height = (lines - 1) * lineSkip + ascent + descent;
  // Checked before allocating, so an oversized block is dropped with a warning.
  if (width > 16384 || height > 16384) {
    Log::Warningf("SdlTextCache: text block {}x{} too large; not drawn", width, height);
    return nullptr;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) {
    Log::Errorf("SdlTextCache: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  // BlendOver reads the alpha already there, so the canvas has to start fully transparent.
  SDL_FillRect(canvas, nullptr, 0);

  for (int li = 0; li < lines; ++li) {
    const LayoutLine& line = layout.lines[li];
    // Lines are aligned within the widest one, not within the command's rect: in a block 100 wide,
    // a line of 60 starts at 20 when centred and at 40 when right-aligned.
    float offset = 0;
    if (text.alignH == TextAlignH::Center)
      offset = (layout.width - line.width) * 0.5f;
    else if (text.alignH == TextAlignH::Right)
      offset = layout.width - line.width;
    const int lineTop = li * lineSkip;
    for (const LayoutPiece& piece : line.pieces) {
      TTF_Font* face = fonts_.Face(chain, piece.font, pixelSize);
      if (!face) continue;
      // The setting stays on the face, which other pieces may use too, so it is set for each
      // piece; "Zyyy" is the code for common script and undoes an earlier "Thai".
      TTF_SetFontScriptName(face, HasThai(piece.text) ? "Thai" : "Zyyy");
      // A recolour replaces the run's red, green and blue but multiplies its alpha: 0.5 over a run
      // at 0.5 draws at 0.25.
      const SDL_Color color =
          ToSdlColor(recolor ? Color{recolor->r, recolor->g, recolor->b, recolor->a * text.runs[piece.run].color.a}
                             : text.runs[piece.run].color);
      if (color.a == 0) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, piece.text.c_str(), color);
      if (!glyphs) continue;
      SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? glyphs
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        SDL_LockSurface(argb);
        const int x = pad + static_cast<int>(std::lround(offset + piece.x));
        // Puts all faces on one baseline: with a block ascent of 20, a face whose ascent is 15
        // starts 5 pixels lower.
        BlendOver(argb, canvas, x, lineTop + ascent - TTF_FontAscent(face));
        SDL_UnlockSurface(argb);
        // A converted copy is freed here; otherwise argb is glyphs itself, which is freed once
        // below.
        if (argb != glyphs) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(glyphs);
    }
  }

  padLeft = pad;
  textWidth = layout.width;
  return canvas;
}

std::optional<TextImage> SdlTextCache::Render(const DrawText& text, int pixelSize, float wrapWidth,
                                              const std::optional<Color>& recolor) {
  int pad = 0;
  float textWidth = 0;
  SDL_Surface* canvas = RenderCanvas(text, pixelSize, wrapWidth, recolor, pad, textWidth);
  if (!canvas) return std::nullopt;
  // ToTexture takes over the canvas and frees it, also when it fails.
  return ToTexture(canvas, pad, textWidth, 0);
}

std::optional<TextImage> SdlTextCache::RenderOutlined(const DrawText& text, int pixelSize, float wrapWidth,
                                                      int outlinePixels, const Color& outlineColor) {
  int pad = 0;
  float textWidth = 0;
  SDL_Surface* body = RenderCanvas(text, pixelSize, wrapWidth, std::nullopt, pad, textWidth);
  if (!body) return std::nullopt;
  // The same layout in the outline's colour, so it matches the body in size and padding and the
  // two can be stacked by offset alone.
  SDL_Surface* outline = RenderCanvas(text, pixelSize, wrapWidth, outlineColor, pad, textWidth);
  const int d = outlinePixels;
  // Grows by d on every side to hold the shifted copies.
  SDL_Surface* canvas =
      outline ? SDL_CreateRGBSurfaceWithFormat(0, body->w + 2 * d, body->h + 2 * d, 32, SDL_PIXELFORMAT_ARGB8888)
              : nullptr;
  // Reached when either the outline or the canvas is missing; whatever was made so far is freed
  // first.
  if (!canvas) {
    if (outline) Log::Errorf("SdlTextCache: cannot make an outlined text surface: {}", SDL_GetError());
    SDL_FreeSurface(body);
    if (outline) SDL_FreeSurface(outline);
    return std::nullopt;
  }
  SDL_FillRect(canvas, nullptr, 0);
  // Four diagonal copies form the outline. With d = 2 they land at 0 or 4 on each axis, around the
  // body at 2. The body has to be blended last, or they would cover it.
  for (const int dy : {-d, d})
    for (const int dx : {-d, d}) BlendOver(outline, canvas, d + dx, d + dy);
  BlendOver(body, canvas, d, d);
  SDL_FreeSurface(body);
  SDL_FreeSurface(outline);
  // The text starts d pixels further right than in a plain canvas, so the left padding grows by d
  // as well.
  return ToTexture(canvas, pad + d, textWidth, d);
}

std::optional<TextImage> SdlTextCache::ToTexture(SDL_Surface* canvas, int padLeft, float textWidth, int margin) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, canvas);
  // The size has to be read before the canvas is freed.
  const int width = canvas->w, height = canvas->h;
  SDL_FreeSurface(canvas);
  if (!texture) {
    Log::Errorf("SdlTextCache: cannot make a texture: {}", SDL_GetError());
    return std::nullopt;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  TextImage image;
  image.texture = texture;
  image.width = width;
  image.height = height;
  image.padLeft = padLeft;
  image.textWidth = textWidth;
  image.margin = margin;
  return image;
}

}  // namespace engine
