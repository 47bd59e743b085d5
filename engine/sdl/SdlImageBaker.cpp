// CPU resampling of sprites into ready-to-copy textures.
#include "engine/sdl/SdlImageBaker.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Frames a changing sprite must hold still before it is baked exactly again.
constexpr uint64_t kSettleFrames = 8;

struct Premultiplied {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Premultiplied Texel(const SDL_Surface* s, int x, int y) {
  const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
  const float a = static_cast<float>(p >> 24);
  const float k = a / (255.f * 255.f);
  return {((p >> 16) & 0xFF) * k, ((p >> 8) & 0xFF) * k, (p & 0xFF) * k, a / 255.f};
}

// Appends an integer, or a float with two decimals.
void AppendNumber(std::string& out, int v) {
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}
void AppendNumber(std::string& out, float v) { fmt::format_to(std::back_inserter(out), "{:.2f}", v); }

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool Opaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

}  // namespace

SDL_Rect OpaqueInterior(const SDL_Surface* s) {
  const int w = s->w, h = s->h, cx = w / 2;
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  // Each row's opaque run through the centre column: [left, right).
  auto run = [&](int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    if ((row[cx] >> 24) != 0xFF) return std::pair{cx, cx};
    int l = cx, r = cx + 1;
    while (l > 0 && (row[l - 1] >> 24) == 0xFF) --l;
    while (r < w && (row[r] >> 24) == 0xFF) ++r;
    return std::pair{l, r};
  };
  const int cy = h / 2;
  auto [left, right] = run(cy);
  if (right <= left) return {0, 0, 0, 0};
  int top = cy, bottom = cy + 1;  // rows [top, bottom)
  SDL_Rect best{left, top, right - left, 1};
  std::pair<int, int> up = top > 0 ? run(top - 1) : std::pair{0, 0};
  std::pair<int, int> down = bottom < h ? run(bottom) : std::pair{0, 0};
  for (;;) {
    const int upW = std::min(right, up.second) - std::max(left, up.first);
    const int downW = std::min(right, down.second) - std::max(left, down.first);
    if (upW <= 0 && downW <= 0) break;
    if (upW >= downW) {
      left = std::max(left, up.first);
      right = std::min(right, up.second);
      --top;
      up = top > 0 ? run(top - 1) : std::pair{0, 0};
    } else {
      left = std::max(left, down.first);
      right = std::min(right, down.second);
      ++bottom;
      down = bottom < h ? run(bottom) : std::pair{0, 0};
    }
    if ((right - left) * (bottom - top) > best.w * best.h) best = {left, top, right - left, bottom - top};
  }
  return best;
}

void ResampleRegion(const SDL_Surface* src, float sx, float sy, float sw, float sh, SDL_Surface* dst, int dx, int dy,
                    int dw, int dh, SDL_Color tint) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const float tr = tint.r / 255.f, tg = tint.g / 255.f, tb = tint.b / 255.f, ta = tint.a / 255.f;
  const float stepX = sw / dw, stepY = sh / dh;
  // Texel bounds of the region, for clamping.
  const int minX = std::clamp(static_cast<int>(std::floor(sx)), 0, src->w - 1);
  const int maxX = std::clamp(static_cast<int>(std::ceil(sx + sw)) - 1, minX, src->w - 1);
  const int minY = std::clamp(static_cast<int>(std::floor(sy)), 0, src->h - 1);
  const int maxY = std::clamp(static_cast<int>(std::ceil(sy + sh)) - 1, minY, src->h - 1);

  for (int y = 0; y < dh; ++y) {
    const int oy = dy + y;
    if (oy < 0 || oy >= dst->h) continue;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + oy * dst->pitch);
    for (int x = 0; x < dw; ++x) {
      const int ox = dx + x;
      if (ox < 0 || ox >= dst->w) continue;
      Premultiplied c;
      if (stepX <= 1.f && stepY <= 1.f) {
        // Enlarging: bilinear between the four nearest texel centres.
        const float fx = std::clamp(sx + (x + 0.5f) * stepX - 0.5f, static_cast<float>(minX), static_cast<float>(maxX));
        const float fy = std::clamp(sy + (y + 0.5f) * stepY - 0.5f, static_cast<float>(minY), static_cast<float>(maxY));
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, maxX), y1 = std::min(y0 + 1, maxY);
        const float wx = fx - x0, wy = fy - y0;
        const Premultiplied a = Texel(src, x0, y0), b = Texel(src, x1, y0), d = Texel(src, x0, y1),
                            e = Texel(src, x1, y1);
        auto mix = [&](float p, float q, float r, float s) {
          return (p * (1 - wx) + q * wx) * (1 - wy) + (r * (1 - wx) + s * wx) * wy;
        };
        c = {mix(a.r, b.r, d.r, e.r), mix(a.g, b.g, d.g, e.g), mix(a.b, b.b, d.b, e.b), mix(a.a, b.a, d.a, e.a)};
      } else {
        // Shrinking: the mean of the texels whose centres the pixel covers.
        const int x0 = std::clamp(static_cast<int>(std::floor(sx + x * stepX)), minX, maxX);
        const int x1 = std::clamp(static_cast<int>(std::ceil(sx + (x + 1) * stepX)) - 1, x0, maxX);
        const int y0 = std::clamp(static_cast<int>(std::floor(sy + y * stepY)), minY, maxY);
        const int y1 = std::clamp(static_cast<int>(std::ceil(sy + (y + 1) * stepY)) - 1, y0, maxY);
        for (int ty = y0; ty <= y1; ++ty)
          for (int tx = x0; tx <= x1; ++tx) {
            const Premultiplied t = Texel(src, tx, ty);
            c.r += t.r;
            c.g += t.g;
            c.b += t.b;
            c.a += t.a;
          }
        const float n = 1.f / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
        c = {c.r * n, c.g * n, c.b * n, c.a * n};
      }
      const float alpha = c.a * ta;
      if (alpha <= 0.f) {
        out[ox] = 0;
        continue;
      }
      // Back to straight alpha, tinted.
      auto channel = [&](float premul, float t) {
        return static_cast<uint32_t>(std::clamp(premul / c.a * t * 255.f + 0.5f, 0.f, 255.f));
      };
      out[ox] = (static_cast<uint32_t>(std::clamp(alpha * 255.f + 0.5f, 0.f, 255.f)) << 24) | (channel(c.r, tr) << 16) |
                (channel(c.g, tg) << 8) | channel(c.b, tb);
    }
  }
}

SdlImageBaker::~SdlImageBaker() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.image.texture);
}

const BakedImage* SdlImageBaker::Get(std::string_view sprite, SDL_Surface* pixels, int width, int height,
                                     SDL_Color tint, const float* border, const float* spriteBorder) {
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  if (static_cast<size_t>(width) * height * 4 > budget_ / 2) return nullptr;  // too big to keep: draw it scaled
  // Built by hand: this runs for every image of every frame.
  std::string key;
  key.reserve(sprite.size() + 64);
  key.append(sprite);
  key.push_back('\x1f');
  AppendNumber(key, width);
  key.push_back('x');
  AppendNumber(key, height);
  key.push_back('\x1f');
  for (const Uint8 c : {tint.r, tint.g, tint.b, tint.a}) {
    static constexpr char kHex[] = "0123456789abcdef";
    key.push_back(kHex[c >> 4]);
    key.push_back(kHex[c & 15]);
  }
  if (border)
    for (int i = 0; i < 4; ++i) {
      key.push_back(i == 0 ? '\x1f' : ',');
      AppendNumber(key, border[i]);
    }

  // A sprite changes while its first request of a frame has differed from that of the frame
  // before within the last kSettleFrames frames (a slow tween repeats a size now and then). A
  // sprite drawn several times in one frame bakes each use exactly.
  std::string familyKey;
  familyKey.reserve(sprite.size() + 2);
  familyKey.append(sprite);
  familyKey.push_back('\x1f');
  familyKey.push_back(border ? '1' : '0');
  Family& family = families_[familyKey];
  if (family.frame != frame_) {
    const bool differs = family.width != width || family.height != height || family.tint.r != tint.r ||
                         family.tint.g != tint.g || family.tint.b != tint.b || family.tint.a != tint.a;
    // (A family seen for the first time has no frame before: ~0 + 1 would wrap to frame 0.)
    if (family.frame != ~0ull && family.frame + 1 == frame_ && differs) family.changedFrame = frame_;
    family.width = width;
    family.height = height;
    family.tint = tint;
    family.frame = frame_;
    family.firstUse = true;
  } else {
    family.firstUse = false;
  }
  const bool changing = changeTracking_ && family.firstUse && family.changedFrame != ~0ull &&
                        frame_ - family.changedFrame < kSettleFrames;

  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastFrame = frame_;
    return &it->second.image;
  }
  if (changing) {
    // One untinted copy serves the whole change: a plain sprite's at its own pixel size; a
    // nine-slice's at the size asked, made again only when the sprite grows well past it, so
    // that SDL never enlarges it much.
    auto neutral = entries_.find(family.neutralKey);
    if (neutral == entries_.end() ||
        (border && (width > neutral->second.image.width * 5 / 4 || height > neutral->second.image.height * 5 / 4))) {
      const bool native = !border && static_cast<size_t>(pixels->w) * pixels->h * 4 <= budget_ / 4;
      const int w = native ? pixels->w : width, h = native ? pixels->h : height;
      std::string neutralKey = fmt::format("{}\x1f{}x{}\x1fneutral", key, w, h);
      const BakedImage* made =
          Bake(neutralKey, pixels, w, h, SDL_Color{255, 255, 255, 255}, border, spriteBorder, sprite);
      if (!made) return nullptr;
      family.neutralKey = std::move(neutralKey);
      neutral = entries_.find(family.neutralKey);
    }
    neutral->second.lastFrame = frame_;
    neutral->second.image.exact = false;
    return &neutral->second.image;
  }
  return Bake(std::move(key), pixels, width, height, tint, border, spriteBorder, sprite);
}

const BakedImage* SdlImageBaker::Bake(std::string key, SDL_Surface* pixels, int width, int height, SDL_Color tint,
                                      const float* border, const float* spriteBorder, std::string_view sprite) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_LockSurface(pixels);
  const float sw = static_cast<float>(pixels->w), sh = static_cast<float>(pixels->h);
  if (!border) {
    ResampleRegion(pixels, 0, 0, sw, sh, out, 0, 0, width, height, tint);
  } else {
    // Columns and rows of the nine-slice, in output pixels and in sprite pixels. Borders are
    // given left, bottom, right, top; surfaces run top to bottom.
    const int ox[4] = {0, static_cast<int>(std::lround(border[0])), width - static_cast<int>(std::lround(border[2])),
                       width};
    const int oy[4] = {0, static_cast<int>(std::lround(border[3])), height - static_cast<int>(std::lround(border[1])),
                       height};
    const float sx[4] = {0, std::min(sw, spriteBorder[0]), std::max(0.f, sw - spriteBorder[2]), sw};
    const float sy[4] = {0, std::min(sh, spriteBorder[3]), std::max(0.f, sh - spriteBorder[1]), sh};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        ResampleRegion(pixels, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], out, ox[i], oy[j], ox[i + 1] - ox[i],
                       oy[j + 1] - oy[j], tint);
  }
  SDL_UnlockSurface(pixels);
  // A copy with no transparent pixel is drawn as a plain copy, which SDL's software renderer
  // does several times faster than a blended one (full-screen backgrounds are).
  const bool opaque = tint.a == 255 && Opaque(out);
  const bool neutral = key.find("\x1fneutral") != std::string::npos;
  // Worth splitting when the opaque part saves more than the extra copies cost.
  SDL_Rect solid{0, 0, 0, 0};
  if (!opaque && !neutral && tint.a == 255 && width * height >= 1024) {
    solid = OpaqueInterior(out);
    if (solid.w * solid.h * 4 < width * height) solid = {0, 0, 0, 0};
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, out);
  SDL_FreeSurface(out);
  if (!texture) {
    Log::Errorf("SdlRenderer: cannot make a texture for '{}': {}", sprite, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, opaque && !neutral ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  bytes_ += static_cast<size_t>(width) * height * 4;
  auto [it, inserted] = entries_.emplace(std::move(key), Entry{{texture, width, height, true, solid}, frame_});
  EvictOverBudget();
  // The new copy is the most recent, so eviction never takes it.
  return &it->second.image;
}

void SdlImageBaker::EvictOverBudget() {
  while (bytes_ > budget_ && entries_.size() > 1) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& l, const auto& r) {
      return l.second.lastFrame < r.second.lastFrame;
    });
    if (oldest->second.lastFrame == frame_) break;  // everything is in use this frame
    bytes_ -= static_cast<size_t>(oldest->second.image.width) * oldest->second.image.height * 4;
    SDL_DestroyTexture(oldest->second.image.texture);
    entries_.erase(oldest);
  }
}

namespace {
// The sprite reference a key starts with.
std::string_view SpriteOfKey(std::string_view key) { return key.substr(0, key.find('\x1f')); }
}  // namespace

void SdlImageBaker::Retain(const std::unordered_set<std::string_view>& keep) {
  std::erase_if(families_, [&](const auto& f) { return !keep.contains(SpriteOfKey(f.first)); });
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!keep.contains(SpriteOfKey(it->first))) {
      bytes_ -= static_cast<size_t>(it->second.image.width) * it->second.image.height * 4;
      SDL_DestroyTexture(it->second.image.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlImageBaker::EndFrame() {
  ++frame_;
  if (keepFrames_ >= 15 && frame_ % 15 != 0) return;  // a sweep now and then is enough
  std::erase_if(families_, [this](const auto& f) { return frame_ - f.second.frame > keepFrames_; });
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastFrame > keepFrames_) {
      bytes_ -= static_cast<size_t>(it->second.image.width) * it->second.image.height * 4;
      SDL_DestroyTexture(it->second.image.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
