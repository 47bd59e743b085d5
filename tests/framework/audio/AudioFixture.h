// An audio test's world: a stepped-clock application on the headless audio backend, a
// resources folder of its own with short WAV clips (click 0.5 s, add 0.3 s, Bingo 1 s, music
// 10 s), an in-memory preference store, fresh sound switches and an "Audio" object with the
// audio player.
#pragma once

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// A mono 16-bit PCM WAV of `seconds` of silence.
inline void WriteWav(const std::filesystem::path& file, double seconds, int rate = 8000) {
  std::filesystem::create_directories(file.parent_path());
  const uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
  std::vector<uint8_t> bytes;
  auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + data);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  text("data");
  u32(data);
  bytes.resize(bytes.size() + data, 0);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Assets::Root();
    dir_ = testsupport::MakeTempDir("audio-test");
    WriteWav(dir_ / "Audio/Sound/click.wav", 0.5);
    WriteWav(dir_ / "Audio/Sound/add.wav", 0.3);
    WriteWav(dir_ / "Audio/Sound/Bingo.wav", 1.0);
    WriteWav(dir_ / "Audio/Music/bgm.wav", 10.0);
    engine::Assets::SetRoot(dir_);
    UseStore(std::make_unique<engine::MemoryPreferenceStore>());
  }
  void TearDown() override {
    engine::Preferences::Install(std::move(previousStore_));
    engine::Assets::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
  }

  void UseStore(std::unique_ptr<engine::PreferenceStore> store) {
    auto previous = engine::Preferences::Install(std::move(store));
    if (!previousStore_) previousStore_ = std::move(previous);
  }
  // The "Audio" object with the player, as the start makes it.
  Mox::AudioManager* MakePlayer() {
    audioObject = engine::SceneObject::Create("Audio");
    return audioObject->AddComponent<Mox::AudioManager>();
  }
  // Fresh switches read from the store.
  Mox::SoundManager& Sound() {
    Mox::SoundManager& s = Mox::SoundManager::Instance();
    s.Initialize();
    return s;
  }
  engine::HeadlessAudioBackend& Records() { return *app.Service<engine::AudioSystem>().Headless(); }
  std::vector<const engine::AudioPlayRecord*> Plays(const char* path) { return Records().PlaysOf(path); }
  void Frames(int n, double step = 1.0 / 60) {
    for (int i = 0; i < n; ++i) app.Step(step);
  }
  const std::filesystem::path& Dir() const { return dir_; }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  engine::SceneObject* audioObject = nullptr;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previousRoot_;
  std::unique_ptr<engine::PreferenceStore> previousStore_;
};

}  // namespace audiotest
