// The test programs' main: every test runs in a fresh game, a services owner made before the
// test's fixture and destroyed after it, so no test sees another's services or models.
#include "engine/core/Services.h"
#include "game/GameServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FreshGamePerTest final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    services_ = std::make_unique<engine::Services>();
    DeclareGameServices(*services_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { services_.reset(); }

 private:
  std::unique_ptr<engine::Services> services_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGamePerTest);
  return RUN_ALL_TESTS();
}
