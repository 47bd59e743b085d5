// SDL2_mixer playback behind the engine's audio backend interface.
#include "engine/sdl/SdlAudioBackend.h"

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

void FreeChunk(Mix_Chunk* chunk) {
  if (chunk) Mix_FreeChunk(chunk);
}

int BytesPerSample(Uint16 format) { return SDL_AUDIO_BITSIZE(format) / 8; }

// Whether the process keeps one reference to SDL's audio subsystem for good (see the
// destructor).
bool keptSilentAudio = false;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------------------------
SdlAudioBackend::SdlAudioBackend(bool openDummy) {
  if (keptSilentAudio) {
    // The subsystem kept up by an earlier silent backend runs the driver it found then; when
    // another one is asked for now, it starts afresh (this waits for the old watcher).
    const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
    const char* current = SDL_GetCurrentAudioDriver();
    if (!SDL_WasInit(SDL_INIT_AUDIO) || (wanted && *wanted && (!current || SDL_strcasecmp(wanted, current) != 0))) {
      if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      keptSilentAudio = false;
    }
  }
  audioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audioInit_) {
    Log::Infof("SdlAudio: no audio device ({}); the game runs silent", SDL_GetError());
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool dummy = driver && SDL_strcmp(driver, "dummy") == 0;
  if (dummy && !openDummy) {
    Log::Info("SdlAudio: the audio driver is 'dummy'; the game runs silent");
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Infof("SdlAudio: cannot open the audio device ({}); the game runs silent", Mix_GetError());
    return;
  }
  open_ = true;
  int frequency = 0, channels = 0;
  Mix_QuerySpec(&frequency, &format_, &channels);
  frequency_ = frequency;
  channels_ = channels;
  Mix_AllocateChannels(kInitialChannels);
  channelOwner_.assign(kInitialChannels, 0);
  if (dummy)
    Log::Info("SdlAudio: the audio driver is 'dummy'; the game runs silent");
  else
    Log::Infof("SdlAudio: {} Hz, {} channels on '{}'", frequency_, channels_, driver ? driver : "?");
}

SdlAudioBackend::~SdlAudioBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    voices_.clear();  // tails go before the clips they point into
    Mix_CloseAudio();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // No device in use: shutting the subsystem down would only wait for the driver's device
  // watcher (ALSA's wakes every 100 ms to look for its stop flag), so quitting waits up to a
  // tenth of a second for nothing. The process keeps one reference instead, and the watcher
  // ends with it; later silent backends give theirs back at once.
  if (!audioInit_) return;
  if (keptSilentAudio) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    keptSilentAudio = true;
  }
}

void SdlAudioBackend::Install(Application& app, bool openDummy) {
  app.Service<AudioSystem>().SetBackend(std::make_unique<SdlAudioBackend>(openDummy));
}

// ---------------------------------------------------------------------------------------------
// Clips
// ---------------------------------------------------------------------------------------------
AudioClipPtr SdlAudioBackend::LoadClip(std::string_view assetPath) {
  const auto file = ResolveClipFile(assetPath);
  if (!file) return nullptr;
  // Silent: the length is all that is needed.
  if (!open_) return ClipFromHeader(assetPath, *file);
  std::string error;
  const auto info = ReadAudioFileInfo(*file, error);
  Mix_Chunk* chunk = Mix_LoadWAV(file->c_str());
  if (!chunk) {
    Log::Errorf("Audio: cannot decode the audio clip '{}': {}", file->string(), Mix_GetError());
    return nullptr;
  }
  // The decoded length is exact; the header's is what the headless backend uses.
  const double frameBytes = static_cast<double>(BytesPerSample(format_)) * channels_;
  const double decoded = frameBytes > 0 && frequency_ > 0 ? chunk->alen / frameBytes / frequency_ : 0;
  const double length = info ? info->length : decoded;
  std::shared_ptr<void> data(chunk, [](void* c) { FreeChunk(static_cast<Mix_Chunk*>(c)); });
  return std::make_shared<AudioClip>(std::string(assetPath), length, info ? info->sampleRate : frequency_,
                                     info ? info->channels : channels_, std::move(data));
}

// ---------------------------------------------------------------------------------------------
// Voices
// ---------------------------------------------------------------------------------------------
SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void SdlAudioBackend::ApplyVolume(const Voice& v) const {
  if (v.channel < 0) return;
  const float level = v.settings.mute ? 0.f : std::clamp(v.settings.volume, 0.f, 1.f) * master_;
  Mix_Volume(v.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::PlayOn(Voice& v, VoiceId id, double offsetSeconds) {
  auto* chunk = static_cast<Mix_Chunk*>(v.clip->BackendData().get());
  if (!chunk) return false;
  Mix_Chunk* play = chunk;
  v.part.reset();
  v.loopAfterPart = false;
  const Uint32 frame = static_cast<Uint32>(BytesPerSample(format_) * channels_);
  if (offsetSeconds > 0 && frame > 0) {
    const Uint32 skip = static_cast<Uint32>(offsetSeconds * frequency_) * frame;
    if (skip >= chunk->alen) {
      if (!v.settings.loop) return false;  // past the end: nothing left to play
    } else {
      // The clip's tail: a chunk over the same samples (freed without them).
      v.part = {Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip), FreeChunk};
      if (v.part) {
        play = v.part.get();
        v.loopAfterPart = v.settings.loop;
      }
    }
  }
  const int loops = v.settings.loop && !v.loopAfterPart ? -1 : 0;
  int channel = v.channel >= 0 ? Mix_PlayChannel(v.channel, play, loops) : Mix_PlayChannel(-1, play, loops);
  if (channel < 0 && v.channel < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
    // Every channel busy: make more.
    const int more = std::min(kMaxChannels, static_cast<int>(channelOwner_.size()) * 2);
    Mix_AllocateChannels(more);
    channelOwner_.resize(more, 0);
    channel = Mix_PlayChannel(-1, play, loops);
  }
  if (channel < 0) {
    Log::Debugf("SdlAudio: no free channel for '{}'", v.clip->Path());
    v.part.reset();
    return false;
  }
  // A channel freed by a clip that ended on its own may still name that voice.
  if (const VoiceId previous = channelOwner_[channel]; previous != 0 && previous != id)
    if (Voice* old = Find(previous)) old->channel = -1;
  channelOwner_[channel] = id;
  v.channel = channel;
  ApplyVolume(v);
  if (v.paused) Mix_Pause(channel);
  return true;
}

void SdlAudioBackend::Start(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings,
                            double offsetSeconds) {
  if (!clip) return;
  Voice& v = voices_[voice];
  v.clip = clip;
  v.settings = settings;
  v.paused = false;
  if (settings.pitch != 1.f)
    Log::Debugf("SdlAudio: '{}' plays at pitch 1 (pitch {} is not mixed)", clip->Path(), settings.pitch);
  if (open_) PlayOn(v, voice, offsetSeconds);
}

void SdlAudioBackend::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || v->paused) return;
  v->paused = true;
  if (v->channel >= 0) Mix_Pause(v->channel);
}

void SdlAudioBackend::Resume(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  if (v->channel >= 0) Mix_Resume(v->channel);
}

void SdlAudioBackend::Release(std::map<VoiceId, Voice>::iterator it) {
  Voice& v = it->second;
  if (v.channel >= 0 && channelOwner_[v.channel] == it->first) {
    Mix_HaltChannel(v.channel);  // synchronous: the tail chunk is no longer read after this
    channelOwner_[v.channel] = 0;
  }
  voices_.erase(it);
}

void SdlAudioBackend::Stop(VoiceId voice, StopReason) {
  if (auto it = voices_.find(voice); it != voices_.end()) Release(it);
}

void SdlAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
  Voice* v = Find(voice);
  if (!v) return;
  const bool loopChanged = v->settings.loop != settings.loop;
  v->settings = settings;
  ApplyVolume(*v);
  // SDL_mixer fixes the loop count at play time: a change takes effect from the channel's
  // next start; switching looping on keeps a playing clip going through Frame().
  if (loopChanged && settings.loop) v->loopAfterPart = true;
  if (loopChanged && !settings.loop) v->loopAfterPart = false;
}

void SdlAudioBackend::Seek(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v || !open_) return;
  const bool paused = v->paused;
  if (v->channel >= 0 && channelOwner_[v->channel] == voice) Mix_HaltChannel(v->channel);
  v->paused = paused;
  PlayOn(*v, voice, std::max(0.0, seconds));
}

void SdlAudioBackend::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.f, 1.f);
  for (auto& [id, v] : voices_) ApplyVolume(v);
}

void SdlAudioBackend::Frame() {
  if (!open_) return;
  // Looping voices that played a tail (or were switched to looping) go on with the whole clip.
  for (auto& [id, v] : voices_) {
    if (!v.loopAfterPart || v.paused) continue;
    if (v.channel >= 0 && channelOwner_[v.channel] == id && Mix_Playing(v.channel)) continue;
    auto* chunk = static_cast<Mix_Chunk*>(v.clip->BackendData().get());
    if (!chunk) continue;
    const int channel = Mix_PlayChannel(v.channel >= 0 && channelOwner_[v.channel] == id ? v.channel : -1, chunk, -1);
    if (channel < 0) continue;
    if (const VoiceId previous = channelOwner_[channel]; previous != 0 && previous != id)
      if (Voice* old = Find(previous)) old->channel = -1;
    channelOwner_[channel] = id;
    v.channel = channel;
    v.part.reset();
    v.loopAfterPart = false;
    ApplyVolume(v);
  }
}

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------
bool SdlAudioBackend::VoicePlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && open_ && v->channel >= 0 && channelOwner_[v->channel] == voice && Mix_Playing(v->channel) != 0;
}

bool SdlAudioBackend::VoicePaused(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && open_ && v->channel >= 0 && channelOwner_[v->channel] == voice && Mix_Paused(v->channel) != 0;
}

int SdlAudioBackend::VoiceMixerVolume(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !open_ || v->channel < 0) return -1;
  return Mix_Volume(v->channel, -1);
}

}  // namespace engine
