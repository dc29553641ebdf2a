// Audio clip loading: WAV headers, JSON side files and code-made clips.
//
// Files tried for a resource path, in order:
//   "<path>.clip.json"  { "length": 1.2, "frequency": 44100, "channels": 2 }   (frequency, channels optional)
//   "<path>.wav"        the RIFF header gives frequency, channels and samples; length = samples / frequency
//   "<path>.ogg", "<path>.mp3"  not decoded: length 0 with a warning (give them a ".clip.json")
#include "engine/assets/JsonText.h"
#include "engine/media/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Fills in a clip's length, rate, channel count and sample count from one of three inputs: a JSON
// side file, the chunk headers of a WAV file, or numbers passed in by code. The loader registered
// at start-up picks its input by the file's ending and leaves WAV parsing to ReadWavHeader, whose
// exceptions it lets through. No sound data is decoded here; only sizes and rates are read. The
// two byte readers assemble little-endian numbers byte by byte, so the result does not depend on
// the machine's byte order.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The size test must come first: with a text shorter than the suffix the unsigned subtraction
// would wrap round.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::shared_ptr<Asset> LoadAudioFile(const std::string& file, const std::string& resourcePath) {
  auto clip = std::make_shared<AudioClip>();
  std::string lower = file;
  // Only this copy is lower-cased, so "HIT.WAV" is recognised while the file is still opened under
  // its real name. The unsigned char parameter matters because tolower is undefined for negative
  // values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (EndsWith(lower, ".clip.json")) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    nlohmann::json json = ParseJsonText(*text);
    clip->length = json.at("length").get<float>();
    // The negated comparison also catches NaN, which a plain "< 0" would let through.
    if (!(clip->length >= 0.0f) || !std::isfinite(clip->length))
      throw std::runtime_error("length must be a number of seconds, not negative");
    clip->frequency = json.value("frequency", 44100);
    clip->channels = json.value("channels", 2);
    // Rounded, not truncated, since the float length may lie just under the intended value: 1.2 s
    // at 44100 gives 52920.
    clip->samples = static_cast<int32_t>(std::lround(static_cast<double>(clip->length) * clip->frequency));
  } else if (EndsWith(lower, ".wav")) {
    AudioClip::WavInfo info = AudioClip::ReadWavHeader(file);
    clip->frequency = info.frequency;
    clip->channels = info.channels;
    // The header's count is 64-bit and can exceed the clip's 32-bit field, so it is capped here;
    // the length below uses the uncapped count.
    clip->samples = static_cast<int32_t>(std::min<int64_t>(info.samples, INT32_MAX));
    clip->length = static_cast<float>(static_cast<double>(info.samples) / info.frequency);
  } else {
    Debug::LogWarning("AudioClip \"" + resourcePath + "\": the length of this file type is not read; add \"" +
                      resourcePath + ".clip.json\" with its length");
  }
  return clip;
}

// The constant exists for its initializer, which registers the loader during static
// initialization.
const bool registered = [] {
  Resources::RegisterLoader<AudioClip>({".clip.json", ".wav", ".ogg", ".mp3"}, LoadAudioFile);
  return true;
}();
}  // namespace

// The sample count is per channel, so the channel count plays no part in the length: 22050 samples
// at 44100 last 0.5 s, mono or stereo.
std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int32_t lengthSamples, int32_t channels,
                                             int32_t frequency, bool /*stream*/) {
  if (lengthSamples <= 0) throw std::invalid_argument("Length of created clip must be larger than 0");
  if (channels <= 0) throw std::invalid_argument("Number of channels in created clip must be greater than 0");
  if (frequency <= 0) throw std::invalid_argument("Frequency in created clip must be greater than 0");
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = lengthSamples;
  clip->channels = channels;
  clip->frequency = frequency;
  clip->length = static_cast<float>(static_cast<double>(lengthSamples) / frequency);
  return clip;
}

AudioClip::WavInfo AudioClip::ReadWavHeader(const std::string& file) {
  // Opening at the end lets tellg give the file size, which bounds the chunk walk below.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot open " + file);
  const int64_t fileSize = static_cast<int64_t>(in.tellg());
  in.seekg(0);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error("not a WAV file (no RIFF/WAVE header)");
  WavInfo info;
  int32_t blockAlign = 0;
  bool haveFormat = false;
  int64_t pos = 12;
  while (pos + 8 <= fileSize) {
    std::array<unsigned char, 8> head{};
    in.seekg(pos);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) break;
    // Held in 64 bits, a size near 4 GB cannot overflow the position or turn negative, so each
    // pass moves forward by at least 8 bytes.
    int64_t size = U32(head.data() + 4);
    int64_t body = pos + 8;
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      if (size < 16) throw std::runtime_error("WAV format chunk is too short");
      std::array<unsigned char, 16> fmt{};
      if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
        throw std::runtime_error("WAV format chunk is cut off");
      info.channels = U16(fmt.data() + 2);
      // A rate above INT32_MAX turns negative in this cast and is refused by the check below.
      info.frequency = static_cast<int32_t>(U32(fmt.data() + 4));
      blockAlign = U16(fmt.data() + 12);
      info.bitsPerSample = U16(fmt.data() + 14);
      // The block size divides the data size later and the rate divides the sample count in the
      // loader, so neither may be zero.
      if (info.channels <= 0 || info.frequency <= 0 || blockAlign <= 0)
        throw std::runtime_error("WAV format chunk has no channels, rate or block size");
      haveFormat = true;
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      if (!haveFormat) throw std::runtime_error("WAV data chunk comes before its format chunk");
      // Streamed or cut-off files claim more than they hold: count what is there.
      int64_t held = std::min<int64_t>(size, fileSize - body);
      // A trailing partial block is dropped: 1002 bytes in blocks of 4 give 250 samples per
      // channel.
      info.samples = held / blockAlign;
      return info;
    }
    // A 5-byte chunk at position 12 has its body at 20 and the next chunk at 26, not 25.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  throw std::runtime_error(haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

}  // namespace engine
