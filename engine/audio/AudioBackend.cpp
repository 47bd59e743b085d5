// Clip loading shared by the audio backends: finding a clip's file and reading its header.
#include "engine/audio/AudioBackend.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"

namespace engine {

// Finds clip files and builds clips that carry header data only, so a backend can give a clip's
// length without decoding it.
std::optional<std::filesystem::path> AudioBackend::ResolveClipFile(std::string_view assetPath) {
  auto file = Assets::Resolve(assetPath, kAudioExtensions);
  // Assets::Resolve has already logged a refused path, so only a plain miss is logged.
  if (!file && Assets::IsSafePath(assetPath)) Log::Errorf("Audio: no audio clip at '{}'", assetPath);
  return file;
}

AudioClipPtr AudioBackend::ClipFromHeader(std::string_view assetPath, const std::filesystem::path& file) {
  std::string error;
  const auto info = ReadAudioFileInfo(file, error);
  if (!info) {
    Log::Errorf("Audio: cannot read the audio clip '{}': {}", file.string(), error);
    return nullptr;
  }
  // No backend data is passed, so BackendData() is null on these clips.
  return std::make_shared<AudioClip>(std::string(assetPath), info->length, info->sampleRate, info->channels);
}

}  // namespace engine
