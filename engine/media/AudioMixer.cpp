// Voices summed in floating point, then one gain for both channels that drops at once to what keeps the
// loudest sample under the ceiling and recovers smoothly.
#include "engine/media/AudioMixer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {
// Plays decoded stereo samples on a fixed set of voice slots and adds them up block by block. Play
// fills a free slot and hands out an id, the control methods look that id up again, and Mix
// advances the voices and frees those that have ended. One mutex guards the slots, so control
// calls and Mix may come from different threads. LoadWav stands apart from this state: it turns a
// file into samples at the mixer's rate, ready for Play.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

AudioMixer::AudioMixer(size_t maxVoices) : voices_(maxVoices) {}

int AudioMixer::Play(std::shared_ptr<const StereoSamples> samples, float volume, bool loop) {
  // Less than one whole frame is refused because Mix rewinds a looping voice to frame 0 and reads
  // it without another length check.
  if (!samples || samples->size() < 2) return -1;
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].active) continue;
    // Ids run from 0 to INT32_MAX and then start again at 0, so -1 stays free to mean no voice.
    nextId_ = nextId_ == INT32_MAX ? 0 : nextId_ + 1;
    voices_[i] = Voice{std::move(samples), 0, std::max(volume, 0.0f), loop, false, true, nextId_};
    return nextId_;
  }
  return -1;
}

// The caller must hold the mutex for as long as it uses the pointer. Slots are reused, so the id
// is compared as well: an old id finds nothing instead of reaching the sound that now has its
// slot.
AudioMixer::Voice* AudioMixer::Find(int voice) {
  if (voice < 0) return nullptr;
  for (Voice& v : voices_)
    if (v.active && v.id == voice) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(int voice) const { return const_cast<AudioMixer*>(this)->Find(voice); }

void AudioMixer::Stop(int voice) {
  std::lock_guard lock(mutex_);
  // Overwriting the slot frees it and also drops its share of the samples.
  if (Voice* v = Find(voice)) *v = Voice{};
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_) v = Voice{};
}

void AudioMixer::SetVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->volume = std::max(volume, 0.0f);
}

void AudioMixer::SetPaused(int voice, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->paused = paused;
}

void AudioMixer::Seek(int voice, size_t frame) {
  std::lock_guard lock(mutex_);
  // At the end position, the next Mix that reaches the voice ends it, or restarts it from frame 0
  // if it loops.
  if (Voice* v = Find(voice)) v->frame = std::min(frame, v->samples->size() / 2);
}

bool AudioMixer::IsPlaying(int voice) const {
  std::lock_guard lock(mutex_);
  return Find(voice) != nullptr;
}

float AudioMixer::VolumeOf(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v ? v->volume : -1.0f;
}

int AudioMixer::PlayingCount() const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const Voice& v : voices_) count += v.active ? 1 : 0;
  return count;
}

bool AudioMixer::IsPaused(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->paused;
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  sum_.assign(frames * 2, 0.0f);
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    const StereoSamples& s = *v.samples;
    const size_t length = s.size() / 2;
    const float scale = v.volume / 32768.0f;
    for (size_t f = 0; f < frames; ++f) {
      // Tested before each read, so a short loop can wrap several times within one block and a
      // voice moved to its end reads nothing.
      if (v.frame >= length) {
        if (!v.loop) {
          v = Voice{};
          break;
        }
        v.frame = 0;
      }
      sum_[2 * f] += s[2 * v.frame] * scale;
      sum_[2 * f + 1] += s[2 * v.frame + 1] * scale;
      ++v.frame;
    }
    // Frees a sound that ends exactly with the block, such as 100 frames in a block of 100;
    // otherwise it would count as playing until the next Mix.
    if (v.active && !v.loop && v.frame >= length) v = Voice{};
  }
  // The share of the gap to full gain closed per frame, about 0.00015. After 6615 frames (0.15 s)
  // some 37% of the gap is left.
  const float recover = 1.0f - std::exp(-1.0f / (kRelease * kRate));
  for (size_t f = 0; f < frames; ++f) {
    const float l = sum_[2 * f], r = sum_[2 * f + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    gain_ += (1.0f - gain_) * recover;
    // Recovery comes first, so this cut has the last word on the frame. A peak of 2.0 at gain 1
    // sets the gain to 0.445, which brings the peak to 0.89. Sharing one gain keeps the balance
    // between left and right.
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    for (int c = 0; c < 2; ++c) {
      const float v = (c == 0 ? l : r) * gain_ * 32767.0f;
      out[2 * f + c] = static_cast<int16_t>(std::lround(std::clamp(v, -32767.0f, 32767.0f)));
    }
  }
}

std::shared_ptr<const StereoSamples> AudioMixer::LoadWav(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error(file + ": not a WAV file (no RIFF/WAVE header)");
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const size_t size = U32(&bytes[pos + 4]), body = pos + 8;
    if (std::memcmp(&bytes[pos], "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > bytes.size()) throw std::runtime_error(file + ": WAV format chunk is too short");
      if (U16(&bytes[body]) != 1) throw std::runtime_error(file + ": WAV is not plain PCM");
      channels = U16(&bytes[body + 2]);
      rate = U32(&bytes[body + 4]);
      bits = U16(&bytes[body + 14]);
      if ((channels != 1 && channels != 2) || bits != 16 || rate == 0 || rate > 384000)
        throw std::runtime_error(file + ": WAV is not 16-bit mono or stereo");
    } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      // An accepted format has 1 or 2 channels, so zero here means that no format chunk has been
      // read.
      if (!channels) throw std::runtime_error(file + ": WAV data chunk comes before its format chunk");
      const size_t held = std::min(size, bytes.size() - body);
      const size_t inFrames = held / (2 * channels);
      // Mono ignores the channel argument, so both output sides get the same sample.
      auto at = [&](size_t frame, int c) {
        return static_cast<int16_t>(U16(&bytes[body + 2 * (frame * channels + (channels == 2 ? c : 0))]));
      };
      // Input frames per output frame: a 22050 Hz file has a step of 0.5, so 100 frames become
      // 200.
      const double step = static_cast<double>(rate) / kRate;
      const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(inFrames / step);
      auto samples = std::make_shared<StereoSamples>(outFrames * 2);
      for (size_t f = 0; f < outFrames; ++f) {
        const double x = f * step;
        const size_t i = static_cast<size_t>(x);
        // The last input frame has no successor and is blended with itself. With 100 input frames
        // at step 0.5, output frame 199 falls at 99.5, and both indices are 99.
        const size_t j = std::min(i + 1, inFrames - 1);
        // The weight of the later frame: position 10.25 takes three quarters of frame 10 and one
        // quarter of frame 11.
        const double t = x - i;
        for (int c = 0; c < 2; ++c)
          (*samples)[2 * f + c] = static_cast<int16_t>(std::lround(at(i, c) * (1.0 - t) + at(j, c) * t));
      }
      return samples;
    }
    pos = body + size + (size & 1);
  }
  throw std::runtime_error(file + ": WAV file has no data chunk");
}

}  // namespace engine
