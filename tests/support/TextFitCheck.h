// Checks the texts of a drawn frame as a reader would see them: every text fits its rect (no
// line wider than it, more than one line only within its height), no word (and so no number
// or amount) is broken between characters, and amounts are drawn no smaller than 18 px of the
// 720-wide canvas, whatever canvas the view is laid out on. Also saves the frame for the
// contact sheets. Header-only; for test programs that link engine_sdl.
#pragma once

#include "engine/core/Utf8.h"
#include "engine/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testsupport {

// The smallest size an amount may be drawn at, on the 720-wide canvas.
inline constexpr float kSmallestAmountPx = 18;

struct DrawnText {
  std::string text;
  engine::SdlRenderer::TextFit fit;
  float rectWidth = 0, rectHeight = 0;  // in output pixels
  float canvasPx = 0;                   // the drawn size in px of a 720-wide canvas
};

// True for a text that is an amount or a count: digits with their separators, a sign or "x",
// a ratio of two, and the currency units of the five languages ("+16000000.00Rp", "R$5.00",
// "x2000", "฿70.00", "3/5").
inline bool IsAmount(std::string_view text) {
  std::string rest(text);
  for (const char* unit : {"R$", "Rp", "$", "\u0E3F", "\u00A5", "\u5143"}) {
    for (size_t at = rest.find(unit); at != std::string::npos; at = rest.find(unit)) rest.erase(at, strlen(unit));
  }
  bool digit = false;
  for (char c : rest) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '.' && c != ',' && c != '+' && c != '-' && c != '/' && c != 'x' && c != 'X' && c != ' ')
      return false;
  }
  return digit;
}

// Every text of the renderer's last frame and how it is drawn.
inline std::vector<DrawnText> DrawnTexts(engine::SdlRenderer& sdl) {
  std::vector<DrawnText> out;
  const float toCanvas = 720.f / sdl.OutputSize().x;
  for (const engine::DrawCommand& command : sdl.LastList().commands) {
    const auto* text = std::get_if<engine::DrawText>(&command);
    if (!text) continue;
    DrawnText d;
    for (const engine::TextRun& run : text->runs) d.text += run.text;
    if (d.text.empty()) continue;
    d.fit = sdl.FitText(*text);
    d.rectWidth = (text->corners[3] - text->corners[0]).Length();
    d.rectHeight = (text->corners[1] - text->corners[0]).Length();
    d.canvasPx = static_cast<float>(d.fit.pixelSize) * toCanvas;
    out.push_back(std::move(d));
  }
  return out;
}

// Reports every text of the last frame that does not read well; `what` names the frame.
inline std::vector<DrawnText> ExpectTextsReadWell(engine::SdlRenderer& sdl, const std::string& what) {
  std::vector<DrawnText> texts = DrawnTexts(sdl);
  for (const DrawnText& t : texts) {
    EXPECT_FALSE(t.fit.overflows) << what << ": \"" << t.text << "\" at " << t.fit.pixelSize << " px makes "
                                  << t.fit.lines << " line(s) " << t.fit.width << " x " << t.fit.height << " px in a "
                                  << t.rectWidth << " x " << t.rectHeight << " px rect";
    EXPECT_FALSE(t.fit.brokeWord) << what << ": \"" << t.text << "\" is broken inside a word";
    if (IsAmount(t.text)) {
      EXPECT_GE(t.canvasPx + 0.5f, kSmallestAmountPx)
          << what << ": the amount \"" << t.text << "\" is drawn at " << t.canvasPx << " px of the 720-wide canvas";
    }
  }
  return texts;
}

// The drawn text equal to `text`, or none.
inline const DrawnText* FindDrawn(const std::vector<DrawnText>& texts, std::string_view text) {
  for (const DrawnText& t : texts)
    if (t.text == text) return &t;
  return nullptr;
}

// Saves the last frame as BINGO_BINARY_DIR/test-screenshots/views/<language>/<name>.png, the
// folders the view contact sheets are drawn from (tools/ui/view-sheets.sh).
inline void SaveViewShot(engine::SdlRenderer& sdl, const std::string& language, const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(BINGO_BINARY_DIR) / "test-screenshots" / "views" / language / (name + ".png");
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // A frame that cannot be saved (a full disk) is missing from the sheets, not a text fault.
  if (ec || !sdl.SaveScreenshot(path.string())) std::fprintf(stderr, "note: %s was not saved\n", path.c_str());
}

}  // namespace testsupport
