// The sample scene, built in code, and its controller.
#include "app/bingo/SampleScene.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"

#include <fmt/format.h>

#include <cmath>

using namespace engine;

namespace {
constexpr const char* kTapsKey = "sample_taps";
constexpr double kProgressCycleSeconds = 3;

SceneObject* Place(const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  RectTransform& t = o->Transform();
  t.anchorMin = t.anchorMax = anchor;
  t.anchoredPosition = position;
  t.sizeDelta = size;
  return o;
}
}  // namespace

void SampleSceneController::Awake() {
  SceneObject* root = Owner();
  SceneObject* counter = root->Find("Counter");
  SceneObject* progress = root->Find("Progress");
  SceneObject* play = root->Find("PlayButton");
  counter_ = counter ? counter->GetComponent<Label>() : nullptr;
  progress_ = progress ? progress->GetComponent<Image>() : nullptr;
  Button* button = play ? play->GetComponent<Button>() : nullptr;
  if (!counter_ || !progress_ || !button) {
    Log::Error("SampleScene: missing Counter, Progress or PlayButton");
    return;
  }
  taps_ = Preferences::GetInt(kTapsKey, 0);
  counter_->SetText(fmt::format("Taps: <color=#FFD700>{}</color>", taps_));
  Handle<SampleSceneController> self = GetHandleAs<SampleSceneController>();
  button->onClick.AddListener([self] {
    if (auto* c = self.Get()) c->OnPlay();
  });
}

void SampleSceneController::Update() {
  if (progress_) progress_->SetFillAmount(static_cast<float>(std::fmod(Time::time() / kProgressCycleSeconds, 1.0)));
}

void SampleSceneController::OnPlay() {
  ++taps_;
  Preferences::SetInt(kTapsKey, taps_);
  Preferences::Flush();
  if (counter_) counter_->SetText(fmt::format("Taps: <color=#FFD700>{}</color>", taps_));
  Log::Infof("SampleScene: play tapped ({} taps)", taps_);
}

SceneObject* BuildSampleScene() {
  SceneObject* root = SceneObject::Create("SampleScene");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {750, 1334};
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<GraphicRaycaster>();

  SceneObject* bg = SceneObject::Create("Background", root);
  bg->Transform().SetStretch();
  bg->AddComponent<Image>()->color = {0.12f, 0.2f, 0.45f, 1};

  auto* title = Place("Title", root, {0.5f, 1}, {0, -120}, {700, 120})->AddComponent<Label>();
  title->SetText("Bingo");
  title->fontSize = 96;
  title->color = {1, 0.85f, 0.2f, 1};
  auto* outline = title->Owner()->AddComponent<Outline>();
  outline->effectColor = {0.3f, 0.1f, 0, 1};
  outline->effectDistance = 3;
  title->raycastTarget = false;

  auto* card = Place("Card", root, {0.5f, 0.5f}, {0, 80}, {560, 560})->AddComponent<Image>();
  card->color = {0.95f, 0.95f, 1, 1};

  auto* progress = Place("Progress", root, {0.5f, 0.5f}, {0, -260}, {560, 28})->AddComponent<Image>();
  progress->color = {0.3f, 0.85f, 0.4f, 1};
  progress->type = Image::Type::Filled;
  progress->fillMethod = FillMethod::Horizontal;
  progress->fillAmount = 0;

  auto* counter = Place("Counter", root, {0.5f, 0.5f}, {0, -340}, {560, 60})->AddComponent<Label>();
  counter->fontSize = 40;
  counter->raycastTarget = false;

  SceneObject* play = Place("PlayButton", root, {0.5f, 0}, {0, 180}, {360, 120});
  play->AddComponent<Image>()->color = {0.95f, 0.45f, 0.1f, 1};
  play->AddComponent<Button>();
  SceneObject* text = SceneObject::Create("Text", play);
  text->Transform().SetStretch();
  auto* label = text->AddComponent<Label>();
  label->SetText("Play");
  label->fontSize = 56;
  label->raycastTarget = false;

  root->AddComponent<SampleSceneController>();
  return root;
}
