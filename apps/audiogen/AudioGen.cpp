// Makes the placeholder sounds at build time: for each clip side file given (relative to the assets folder),
// its "recipe" is rendered into a 16-bit mono WAV of the file's "length" and "frequency" under the out folder,
// at the same path with ".wav" for ".clip.json". Usage: audiogen <out folder> <assets folder> <clip.json>...
//
// A recipe is one layer or {"layers": [...]}; a layer: "wave" (sine, square, triangle, saw, noise), "from" and
// "to" (Hz, an exponential sweep over the note), "volume" (0..1), "attack" and "release" (seconds at each end
// of the note), optionally "notes" (Hz, played in turn, each "beat" seconds, repeated to the end; 0 rests).
// The same file always gives the same samples: noise comes from a fixed generator seeded by "seed".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

double Number(const json& j, const char* key, double fallback, double lo, double hi) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  double v = j[key].get<double>();
  if (!std::isfinite(v) || v < lo || v > hi)
    throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  return v;
}

double Wave(const std::string& kind, double phase, uint32_t& noise) {
  double p = phase - std::floor(phase);
  if (kind == "sine") return std::sin(2.0 * kPi * p);
  if (kind == "square") return p < 0.5 ? 1.0 : -1.0;
  if (kind == "triangle") return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
  if (kind == "saw") return 2.0 * p - 1.0;
  noise = noise * 1664525u + 1013904223u;
  return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
}

// Adds one layer into the mix.
void Render(const json& layer, int32_t rate, std::vector<double>& mix) {
  if (!layer.is_object()) throw std::runtime_error("a layer is not an object");
  const std::string wave = layer.value("wave", "sine");
  if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "saw" && wave != "noise")
    throw std::runtime_error("unknown wave \"" + wave + "\"");
  const double volume = Number(layer, "volume", 0.5, 0.0, 1.0);
  const double from = Number(layer, "from", 440.0, 0.0, 20000.0);
  const double to = Number(layer, "to", from, 0.0, 20000.0);
  const double attack = Number(layer, "attack", 0.005, 0.0, 60.0);
  const double release = Number(layer, "release", 0.05, 0.0, 60.0);
  uint32_t noise = static_cast<uint32_t>(Number(layer, "seed", 1.0, 0.0, 4294967295.0));
  std::vector<double> notes;
  double beat = 0.0;
  if (layer.contains("notes")) {
    if (!layer["notes"].is_array() || layer["notes"].empty()) throw std::runtime_error("\"notes\" is not a list");
    for (const auto& n : layer["notes"]) {
      if (!n.is_number() || n.get<double>() < 0.0 || n.get<double>() > 20000.0)
        throw std::runtime_error("a note is not a frequency");
      notes.push_back(n.get<double>());
    }
    beat = Number(layer, "beat", 0.25, 0.01, 60.0);
  }
  const double total = static_cast<double>(mix.size()) / rate;
  double phase = 0.0;
  for (size_t i = 0; i < mix.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double start = 0.0, length = total, f0 = from, f1 = to;
    if (!notes.empty()) {
      auto index = static_cast<size_t>(t / beat);
      start = static_cast<double>(index) * beat;
      length = std::min(beat, total - start);
      f0 = f1 = notes[index % notes.size()];
    }
    double local = t - start;
    double env = 1.0;
    if (attack > 0.0 && local < attack) env = local / attack;
    if (release > 0.0 && length - local < release) env = std::min(env, std::max(0.0, (length - local) / release));
    double freq = (f0 > 0.0 && f1 > 0.0) ? f0 * std::pow(f1 / f0, length > 0.0 ? local / length : 0.0) : f0;
    if (freq <= 0.0) continue;
    phase += freq / rate;
    mix[i] += volume * env * Wave(wave, phase, noise);
  }
}

void WriteWav(const fs::path& file, const std::vector<double>& mix, int32_t rate) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xff)); };
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
  const uint32_t bytes = static_cast<uint32_t>(mix.size() * 2);
  out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
  out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(static_cast<uint32_t>(rate)); u32(static_cast<uint32_t>(rate) * 2); u16(2); u16(16);
  out.write("data", 4); u32(bytes);
  for (double v : mix) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void Make(const fs::path& outDir, const fs::path& assets, const std::string& rel) {
  std::ifstream in(assets / rel);
  if (!in) throw std::runtime_error("cannot read");
  json clip = json::parse(in);
  if (!clip.is_object() || !clip.contains("recipe")) throw std::runtime_error("no \"recipe\"");
  const double length = Number(clip, "length", 0.0, 0.001, 600.0);
  const auto rate = static_cast<int32_t>(Number(clip, "frequency", 22050.0, 8000.0, 96000.0));
  if (clip.value("channels", 1) != 1) throw std::runtime_error("recipes make one channel");
  std::vector<double> mix(static_cast<size_t>(std::llround(length * rate)), 0.0);
  const json& recipe = clip["recipe"];
  if (recipe.contains("layers")) {
    if (!recipe["layers"].is_array()) throw std::runtime_error("\"layers\" is not a list");
    for (const auto& layer : recipe["layers"]) Render(layer, rate, mix);
  } else {
    Render(recipe, rate, mix);
  }
  std::string wav = rel.substr(0, rel.size() - std::string(".clip.json").size()) + ".wav";
  WriteWav(outDir / wav, mix, rate);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: audiogen <out folder> <assets folder> <clip.json>...\n");
    return 2;
  }
  int failed = 0;
  for (int i = 3; i < argc; ++i) {
    std::string rel = argv[i];
    try {
      if (rel.size() <= 10 || rel.compare(rel.size() - 10, 10, ".clip.json") != 0)
        throw std::runtime_error("not a .clip.json file");
      Make(argv[1], argv[2], rel);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "audiogen: %s: %s\n", rel.c_str(), e.what());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
