// The currency widgets and a reward flight drawn with the shipped art through the SDL offscreen
// renderer: a top bar with the ticket, coin and cash counters over the main background, a coin
// burst on its way to the coin counter, the ticket spend rising and the recovery countdown.
// The frame is saved under the build folder for viewing; pixel checks make sure the sprites
// (not placeholder blocks) and the labels are drawn where the templates put them.
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/UiSpace.h"

#include "../EconomyFixture.h"
#include <SDL_image.h>

#include <cstdlib>

using namespace engine::money_literals;

using economytest::EconomyTest;

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A saved frame read back; At() takes scene coordinates (y up) at the frame's own scale.
class Shot {
 public:
  bool Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return surface_ != nullptr;
  }
  ~Shot() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Rgb At(float sceneX, float sceneY, float scale) const {
    const int x = static_cast<int>(sceneX * scale), y = surface_->h - 1 - static_cast<int>(sceneY * scale);
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    const uint32_t p = row[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

class CurrencyScreenshotTest : public EconomyTest {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;  // half the 720 x 1280 layout
  static constexpr float kScale = 0.5f;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EconomyTest::SetUp();
    const fs::path source = fs::path(BINGO_SOURCE_DIR) / "resources";
    fs::copy(source / "Atlas", Dir() / "Atlas", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(source / "Stencils/Common"))
      if (entry.path().extension() == ".svg")
        fs::copy_file(entry.path(), Dir() / "Stencils/Common" / entry.path().filename());
    auto renderer = engine::SdlRenderer::Create({engine::SdlRendererOptions::Mode::Offscreen, {kWidth, kHeight}});
    ASSERT_NE(renderer, nullptr);
    sdl = renderer.get();
    app.InstallService<engine::Renderer>(std::move(renderer));
  }

  engine::SdlRenderer* sdl = nullptr;
};

bool IsLight(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

}  // namespace

TEST_F(CurrencyScreenshotTest, TopBarWithAFlightOnItsWay) {
  Store("UserModel", R"({"coin": 0, "ticket": 18, "cash": 0, "flybox": 0, "isTrackOrganic": false})");
  StartControllers();
  StartUi();
  Mox::SDK::MoxUserModel::Instance().SetCoin(125400);
  Mox::SDK::MoxUserModel::Instance().SetCash(37.5_cash);

  engine::SceneObject* panel = Panel("MainView");
  panel->AddComponent<engine::Image>()->sprite = "Atlas/Background#bg_main";
  auto place = [&](const char* path, engine::Vec2 at) {
    engine::SceneObject* o = engine::Templates::Instantiate(path, panel);
    EXPECT_NE(o, nullptr) << path;
    if (o) o->Transform().anchoredPosition = at;
    return o;
  };
  auto* ticket = place("UI/Economy/CurrencyTicket", {-228, 540})->GetComponent<CurrencyTicket>();
  auto* coin = place("UI/Economy/CurrencyCoin", {0, 540})->GetComponent<CurrencyCoin>();
  auto* cash = place("UI/Economy/CurrencyCash", {228, 540})->GetComponent<CurrencyCash>();
  ASSERT_TRUE(ticket && coin && cash);
  RunFor(1.0);  // the recovery countdown has ticked once

  engine::SceneObject* chest = Spot("Chest", panel, {0, -150}, {120, 120});
  int paid = 0;
  fly->FlyCurrency(
      CurrencyType::Coin, chest, CurrencyCoin::GetTarget(), [&] { ++paid; }, 12, 130);
  fly->PlayBoom(panel, chest, {1.4f, 1.4f, 1}, nullptr);
  ticket->PlayDeduct(2, nullptr);
  RunFor(0.42, 1.0 / 60);

  const std::string path =
      (fs::path(BINGO_BINARY_DIR) / "test-screenshots" / "economy" / "top-bar-flight.png").string();
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(sdl->SaveScreenshot(path));
  Shot shot;
  ASSERT_TRUE(shot.Load(path)) << path;

  // The counters' labels and icons as the templates place them (scene units, 720 x 1280).
  EXPECT_EQ(coin->lblCount()->GetText(), "125400");
  EXPECT_EQ(cash->lblCount()->GetText(), "$37.50");
  EXPECT_EQ(ticket->lblCountdown()->GetText(), "299s");
  for (auto* icon : {coin->icon(), cash->icon()}) {
    const engine::Vec2 c = icon->WorldCenter();
    const Rgb at = shot.At(c.x, c.y, kScale);
    EXPECT_FALSE(IsLight(at) && at.r == at.g && at.g == at.b)
        << icon->Parent()->Name() << " icon drawn from its sprite";
  }
  const engine::Vec2 bar = coin->Owner()->WorldCenter();
  const Rgb barPixel = shot.At(bar.x + 70, bar.y - 20, kScale);
  EXPECT_LT(barPixel.r, 120) << "the dark blue counter capsule";
  EXPECT_GT(barPixel.b, barPixel.r);
  EXPECT_EQ(paid, 0) << "still on its way in the picture";
  RunFor(1.0);
  EXPECT_EQ(paid, 1);
}
