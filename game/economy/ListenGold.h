// A label that rolls its number up (or down) to a new total in 0.5 s: coins in the coin
// format, cash in the cash format. A new amount added while a roll runs continues from the
// number shown to the new total. Template property: optional "goldText" (child path of the
// label; default: the label on the same object). Depends on the SDK formats and the engine's UI.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/templates/PropertyReader.h"

#include <string>

namespace engine {
class Label;
}

class ListenGold : public engine::Component {
 public:
  static constexpr float TotalTime = 0.5f;  // seconds of a roll

  // ---- values -------------------------------------------------------------------------------
  // Coin format; shows v at once.
  void InitGold(float v);
  // Cash format; shows v at once.
  void InitUSD(float v);
  // Adds d to the total and rolls from the number shown to it.
  void addGold(float d);
  // Rolls again from the number shown to the total.
  void setGold();

  float shown() const { return _curGold; }
  float total() const { return _totalGold; }
  bool rolling() const { return _chgGold != 0; }
  engine::Label* goldText() const { return goldText_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::string Format(float value) const;
  void Draw();

  std::string labelPath_;
  engine::Handle<engine::Label> goldText_;
  bool _isGold = false;
  float _totalGold = 0;
  float _curGold = 0;
  float _initGold = 0;
  float _chgGold = 0;
  float _curTime = 0;
  float _loopUpdate = 0;
};
