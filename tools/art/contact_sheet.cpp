// Art review tool: renders every sprite of the resources folder into contact sheets (one PNG
// per sprite folder, each sprite at native size or shrunk to fit its cell, with its name and
// size), and renders mock screens from small layout files so that the kit can be judged as
// it will be seen in the 720x1280 views. Uses SDL2, SDL2_image (nanosvg for SVG) and
// SDL2_ttf with a Debian font, on the dummy video driver with software surfaces only.
//
// usage: contact_sheet <resources-dir> <out-dir> [layout-file ...]
//
// Layout files (one command a line, a line starting with '#' is a comment; sprite references are written as
// the game writes them, "Atlas/LevelUI#Ic_balls_B" or "Stencils/Common/coin"):
//   canvas W H #RRGGBB                   size and background colour of the mock
//   sprite REF X Y [W H]                 top-left corner; W H stretch (rasterised at that size)
//   slice REF X Y W H L B R T            nine-slice with borders in sprite pixels
//   fillh REF X Y FRACTION               horizontal fill from the left (native size)
//   text "TEXT" X Y SIZE #RRGGBB [#OUTLINE]  label centred on X Y, bold
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- helpers ----------------------------------------------------------------------------------

const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Expects "#RRGGBB" and reads each pair of digits as base 16, so "#2b3340" gives 43, 51, 64. Text
// that is shorter or lacks the leading '#' gives opaque black, characters after the seventh are
// ignored, and alpha stays 255.
SDL_Color ParseColor(const std::string& hex) {
  SDL_Color c{0, 0, 0, 255};
  if (hex.size() >= 7 && hex[0] == '#') {
    c.r = static_cast<Uint8>(std::stoi(hex.substr(1, 2), nullptr, 16));
    c.g = static_cast<Uint8>(std::stoi(hex.substr(3, 2), nullptr, 16));
    c.b = static_cast<Uint8>(std::stoi(hex.substr(5, 2), nullptr, 16));
  }
  return c;
}

// SDL zero-fills the pixels, so a new ARGB surface starts fully transparent. The scaling code
// relies on this, and the caller owns the surface and must free it.
SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

// Rasterises an image file; SVGs at the given size when w and h are positive.
SDL_Surface* LoadImage(const fs::path& file, int w = 0, int h = 0) {
  SDL_Surface* raw = nullptr;
  // Only an SVG honours the requested size. Any other file takes the IMG_Load branch and comes
  // back at its own size, so callers must look at the w and h of the result.
  if (file.extension() == ".svg" && w > 0 && h > 0) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw) {
      // The sized SVG loader leaves the stream open, so it is closed here whether or not the load
      // worked.
      raw = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    raw = IMG_Load(file.c_str());
  }
  if (!raw) {
    std::fprintf(stderr, "contact_sheet: cannot load %s: %s\n", file.c_str(), IMG_GetError());
    return nullptr;
  }
  // Converting everything to the one format that NewSurface uses lets SDL_SoftStretchLinear work
  // between sprites and temporaries, since it needs 32-bit surfaces of equal format. The raw
  // surface is done with after this, and the caller owns the converted one.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

// Blends src stretched into dst's rectangle (bilinear through a temporary copy).
void BlitStretched(SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to) {
  // Nine-slice patches can have no width or height, for example when a border is 0; these are
  // simply not drawn.
  if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) return;
  SDL_Surface* tmp = NewSurface(to.w, to.h);
  // With blending off, the fallback SDL_BlitScaled copies colour and alpha unchanged into the
  // temporary. With it on, the sprite would already be blended against transparent pixels here and
  // then a second time onto dst.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect f = from;
  SDL_Rect t{0, 0, to.w, to.h};
  if (SDL_SoftStretchLinear(src, &f, tmp, &t) != 0) SDL_BlitScaled(src, &f, tmp, &t);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  // The stretch itself only copies, so the real blending happens in the blit from the temporary to
  // dst.
  SDL_SetSurfaceBlendMode(tmp, SDL_BLENDMODE_BLEND);
  // SDL_BlitSurface writes the clipped rectangle back into its argument, so it gets a copy of the
  // const one.
  SDL_Rect d = to;
  SDL_BlitSurface(tmp, nullptr, dst, &d);
  SDL_FreeSurface(tmp);
}

// Text is drawn with its centre, not its corner or baseline, on cx, cy. The optional outline goes
// down first so that the fill covers its inside.
void DrawText(SDL_Surface* dst, TTF_Font* font, const std::string& text, int cx, int cy, SDL_Color color,
              const SDL_Color* outline = nullptr) {
  if (text.empty()) return;
  if (outline) {
    // The outline makes the rendered surface 3 pixels larger on each side. Centring both surfaces
    // on the same point therefore lines the fill up with its outline.
    TTF_SetFontOutline(font, 3);
    SDL_Surface* o = TTF_RenderUTF8_Blended(font, text.c_str(), *outline);
    // The outline is a setting of the font, which callers reuse, so it must go back to 0 before
    // the fill and later labels are rendered.
    TTF_SetFontOutline(font, 0);
    if (o) {
      SDL_Rect r{cx - o->w / 2, cy - o->h / 2, o->w, o->h};
      SDL_BlitSurface(o, nullptr, dst, &r);
      SDL_FreeSurface(o);
    }
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!s) return;
  SDL_Rect r{cx - s->w / 2, cy - s->h / 2, s->w, s->h};
  SDL_BlitSurface(s, nullptr, dst, &r);
  SDL_FreeSurface(s);
}

// Squares are counted from the area's own corner, so each area starts with colour b. Those at the
// right and bottom are cut to fit: an area 182 wide with cell 10 ends in a strip 2 wide.
void Checker(SDL_Surface* s, const SDL_Rect& area, Uint32 a, Uint32 b, int cell) {
  for (int y = area.y; y < area.y + area.h; y += cell)
    for (int x = area.x; x < area.x + area.w; x += cell) {
      SDL_Rect r{x, y, std::min(cell, area.x + area.w - x), std::min(cell, area.y + area.h - y)};
      SDL_FillRect(s, &r, (((x - area.x) / cell + (y - area.y) / cell) % 2) ? a : b);
    }
}

// ---- contact sheets ---------------------------------------------------------------------------

bool WriteSheet(const fs::path& root, const fs::path& folder, const std::vector<fs::path>& files, const fs::path& out) {
  // BINGO_SHEET_CELL=WxH sets the cell (default 190x170), for sheets of whole screens.
  int cellW = 190, imgH = 170;
  if (const char* cell = std::getenv("BINGO_SHEET_CELL")) {
    int w = 0, h = 0;
    // Both numbers must parse and lie within 40 to 2000, otherwise both defaults stay. The lower
    // limit keeps the image area positive once the margins are taken off.
    if (std::sscanf(cell, "%dx%d", &w, &h) == 2 && w >= 40 && h >= 40 && w <= 2000 && h <= 2000) cellW = w, imgH = h;
  }
  const int labelH = 34, cols = 8;
  // Rounds up so that a part-filled last row gets its space: 17 files give (17 + 7) / 8 = 3 rows.
  const int rows = static_cast<int>((files.size() + cols - 1) / cols);
  const int titleH = 40;
  SDL_Surface* sheet = NewSurface(cols * cellW, titleH + rows * (imgH + labelH));
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x2b, 0x33, 0x40));
  TTF_Font* title = TTF_OpenFont(kFontBold, 20);
  TTF_Font* small = TTF_OpenFont(kFontRegular, 11);
  if (!title || !small) {
    std::fprintf(stderr, "contact_sheet: no font: %s\n", TTF_GetError());
    return false;
  }
  const std::string name = fs::relative(folder, root).generic_string();
  DrawText(sheet, title, name + "  (" + std::to_string(files.size()) + " sprites)", sheet->w / 2, titleH / 2,
           SDL_Color{255, 255, 255, 255});
  for (size_t i = 0; i < files.size(); ++i) {
    const int cx = static_cast<int>(i % cols) * cellW, cy = titleH + static_cast<int>(i / cols) * (imgH + labelH);
    SDL_Rect area{cx + 4, cy + 4, cellW - 8, imgH - 4};
    Checker(sheet, area, SDL_MapRGB(sheet->format, 0x5d, 0x6d, 0x80), SDL_MapRGB(sheet->format, 0x52, 0x61, 0x73), 10);
    // The first load, at native size, supplies the size printed under the sprite and the scale. If
    // it fails, the cell keeps its checkerboard and name with "?" as the size, and the sheet is
    // still written.
    SDL_Surface* probe = LoadImage(files[i]);
    std::string label = files[i].stem().string();
    std::string size = "?";
    if (probe) {
      size = std::to_string(probe->w) + "x" + std::to_string(probe->h);
      // The cap of 1.0 means small sprites are never enlarged. With the default cell the room is
      // 176x160, so a 352x160 sprite gets k = 0.5 and is drawn at 176x80.
      const double k = std::min({1.0, double(area.w - 6) / probe->w, double(area.h - 6) / probe->h});
      const int w = std::max(1, int(probe->w * k)), h = std::max(1, int(probe->h * k));
      // A shrunk SVG is rasterised again at its final size, which is sharper than scaling pixels.
      // At k = 1 img is the same surface as probe, which is why each free of img below first
      // checks that they differ.
      SDL_Surface* img = k < 1.0 ? LoadImage(files[i], w, h) : probe;
      if (img && (img->w > w || img->h > h)) {  // a bitmap comes at its own size: scale it down
        SDL_Surface* scaled = NewSurface(w, h);
        // Blending is off so that the sprite's alpha reaches the scaled copy unchanged; the copy
        // is then blended over the checkerboard.
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(img, nullptr, scaled, nullptr);
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
        if (img != probe) SDL_FreeSurface(img);
        img = scaled;
      }
      if (img) {
        SDL_Rect r{area.x + (area.w - img->w) / 2, area.y + (area.h - img->h) / 2, img->w, img->h};
        SDL_BlitSurface(img, nullptr, sheet, &r);
        if (img != probe) SDL_FreeSurface(img);
      }
      SDL_FreeSurface(probe);
    }
    DrawText(sheet, small, label, cx + cellW / 2, cy + imgH + 9, SDL_Color{240, 240, 240, 255});
    DrawText(sheet, small, size, cx + cellW / 2, cy + imgH + 23, SDL_Color{160, 175, 190, 255});
  }
  const bool ok = IMG_SavePNG(sheet, out.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
  TTF_CloseFont(title);
  TTF_CloseFont(small);
  SDL_FreeSurface(sheet);
  return ok;
}

// ---- mock screens -----------------------------------------------------------------------------

fs::path SpriteFile(const fs::path& root, const std::string& ref) {
  std::string path = ref;
  const auto hash = path.find('#');
  if (hash != std::string::npos) path[hash] = '/';
  for (const char* ext : {".png", ".svg"}) {
    fs::path f = root / (path + ext);
    if (fs::exists(f)) return f;
  }
  return {};
}

// Splits on spaces and tabs, except inside double quotes, which are dropped. This lets a text
// label with spaces arrive as a single word: text "Level 5" 360 80 gives four words.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (!cur.empty()) words.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

// Runs the layout from top to bottom, so later commands paint over earlier ones. A missing sprite
// or unreadable command is reported and makes the result false, but the remaining lines still run
// and the canvas is still saved.
bool WriteMock(const fs::path& root, const fs::path& layout, const fs::path& out) {
  std::ifstream in(layout);
  if (!in) {
    std::fprintf(stderr, "contact_sheet: cannot read %s\n", layout.c_str());
    return false;
  }
  SDL_Surface* canvas = nullptr;
  std::map<int, TTF_Font*> fonts;
  std::string line;
  int lineNo = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++lineNo;
    auto w = SplitWords(line);
    if (w.empty() || w[0][0] == '#') continue;
    auto num = [&](size_t i) { return i < w.size() ? std::stod(w[i]) : 0.0; };
    if (w[0] == "canvas" && w.size() >= 4) {
      // A second canvas command throws away what was drawn so far; only the last canvas is saved.
      if (canvas) SDL_FreeSurface(canvas);
      canvas = NewSurface(int(num(1)), int(num(2)));
      const SDL_Color c = ParseColor(w[3]);
      SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, c.r, c.g, c.b));
      continue;
    }
    // Every other command draws on the canvas, so without one the rest of the layout is abandoned.
    if (!canvas) {
      std::fprintf(stderr, "%s:%d: no canvas yet\n", layout.c_str(), lineNo);
      ok = false;
      break;
    }
    // Handled before the sprite lookup because its second word is a label, not a sprite reference.
    if (w[0] == "text" && w.size() >= 6) {
      const int size = int(num(4));
      // Fonts are kept by size, so labels of the same size share one font until the end of the
      // mock.
      if (!fonts[size]) fonts[size] = TTF_OpenFont(kFontBold, size);
      const SDL_Color outline = w.size() >= 7 ? ParseColor(w[6]) : SDL_Color{};
      DrawText(canvas, fonts[size], w[1], int(num(2)), int(num(3)), ParseColor(w[5]),
               w.size() >= 7 ? &outline : nullptr);
      continue;
    }
    // The reference is resolved before the command word is checked, so a misspelt command with no
    // valid sprite is reported as a missing sprite.
    const fs::path file = w.size() >= 2 ? SpriteFile(root, w[1]) : fs::path();
    if (file.empty()) {
      std::fprintf(stderr, "%s:%d: no sprite '%s'\n", layout.c_str(), lineNo, w.size() >= 2 ? w[1].c_str() : "");
      ok = false;
      continue;
    }
    if (w[0] == "sprite" && w.size() >= 4) {
      // Rasterised at the larger of the two scales (nanosvg keeps the aspect), then stretched.
      SDL_Surface* img = LoadImage(file);
      if (!img) continue;
      if (w.size() >= 6) {
        const int W = int(num(4)), H = int(num(5));
        // Taking the larger scale means that an SVG is not enlarged after rasterising. For a
        // 100x50 sprite drawn at 200x200, k = max(2, 4) = 4, so it is rasterised at 400x200 and
        // then squeezed to 200x200. A PNG ignores the requested size and is stretched from its own
        // pixels.
        const double k = std::max(double(W) / img->w, double(H) / img->h);
        SDL_Surface* big = LoadImage(file, std::max(1, int(img->w * k + 0.5)), std::max(1, int(img->h * k + 0.5)));
        if (big) {
          BlitStretched(big, SDL_Rect{0, 0, big->w, big->h}, canvas, SDL_Rect{int(num(2)), int(num(3)), W, H});
          SDL_FreeSurface(big);
        }
      } else {
        SDL_Rect r{int(num(2)), int(num(3)), img->w, img->h};
        SDL_BlitSurface(img, nullptr, canvas, &r);
      }
      SDL_FreeSurface(img);
    } else if (w[0] == "fillh" && w.size() >= 5) {
      SDL_Surface* img = LoadImage(file);
      if (!img) continue;
      // Cuts the sprite instead of squeezing it: a fraction of 0.25 on a sprite 120 wide shows its
      // left 30 pixels. Fractions outside 0 to 1 are clamped.
      SDL_Rect from{0, 0, int(img->w * std::clamp(num(4), 0.0, 1.0)), img->h};
      SDL_Rect r{int(num(2)), int(num(3)), from.w, from.h};
      SDL_BlitSurface(img, &from, canvas, &r);
      SDL_FreeSurface(img);
    } else if (w[0] == "slice" && w.size() >= 10) {
      SDL_Surface* img = LoadImage(file);
      if (!img) continue;
      const int x = int(num(2)), y = int(num(3)), W = int(num(4)), H = int(num(5));
      const int L = int(num(6)), B = int(num(7)), R = int(num(8)), T = int(num(9));
      // Source and target cut lines for the nine patches; y runs downwards, so T comes first
      // although the command lists L B R T. Corners keep their size while edges and centre
      // stretch. With a sprite 60 wide, L = R = 20, x = 100 and W = 200, sx is 0, 20, 40, 60 and
      // dx is 100, 120, 280, 300, so the middle 20 pixels cover 160.
      const int sx[4] = {0, L, img->w - R, img->w}, sy[4] = {0, T, img->h - B, img->h};
      const int dx[4] = {x, x + L, x + W - R, x + W}, dy[4] = {y, y + T, y + H - B, y + H};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          BlitStretched(img, SDL_Rect{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]}, canvas,
                        SDL_Rect{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
      SDL_FreeSurface(img);
    } else {
      std::fprintf(stderr, "%s:%d: cannot read '%s'\n", layout.c_str(), lineNo, line.c_str());
      ok = false;
    }
  }
  if (canvas) {
    if (IMG_SavePNG(canvas, out.c_str()) != 0) ok = false;
    SDL_FreeSurface(canvas);
  }
  for (auto& [size, font] : fonts)
    if (font) TTF_CloseFont(font);
  return ok;
}

}  // namespace

// Writes the contact sheets first, then one mock per layout argument. Exits with 2 for missing
// arguments, 1 if SDL fails to start or any sheet or mock reports failure, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: contact_sheet <resources-dir> <out-dir> [layout-file ...]\n");
    return 2;
  }
  // Must come before SDL_Init, which reads it to pick the driver. The final 1 overrides a value
  // already in the environment, so no display is needed.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "contact_sheet: SDL: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  const fs::path root = argv[1], outDir = argv[2];
  fs::create_directories(outDir);

  std::map<fs::path, std::vector<fs::path>> folders;
  // Files are grouped by their direct parent, so a folder holding only subfolders gets no sheet.
  // Keep the output folder outside root, or PNGs from an earlier run are collected as sprites.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && (e.path().extension() == ".svg" || e.path().extension() == ".png"))
      folders[e.path().parent_path()].push_back(e.path());
  bool ok = true;
  for (auto& [folder, files] : folders) {
    // Directory iteration has no defined order; sorting keeps the sheet layout the same from run
    // to run.
    std::sort(files.begin(), files.end());
    std::string name = fs::relative(folder, root).generic_string();
    // Flattens the relative path into one file name, so Stencils/Common becomes
    // sheet-Stencils_Common.png.
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path out = outDir / ("sheet-" + name + ".png");
    // The call stands to the left of && so that it still runs after an earlier sheet has failed.
    ok = WriteSheet(root, folder, files, out) && ok;
    std::printf("%s\n", out.c_str());
  }
  for (int i = 3; i < argc; ++i) {
    // Only the stem of the layout's name is used, so layouts with the same stem in different
    // folders write to the same PNG and the last one stays.
    const fs::path out = outDir / ("mock-" + fs::path(argv[i]).stem().string() + ".png");
    ok = WriteMock(root, argv[i], out) && ok;
    std::printf("%s\n", out.c_str());
  }
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}
