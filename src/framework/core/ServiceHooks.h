// Services of the layers above that the framework's helpers use: the game's sound front, its texts and
// the window camera. Each service registers itself; unregistered, a sound is silent, a text reads as its
// key, a text written by code goes straight into its element and there is no window camera.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Installed.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
}

namespace Framework {

class ServiceHooks {
 public:
  using SoundPlayer = std::function<void(const std::string& sound, float volume)>;
  using Localizer = std::function<std::string(const std::string& key)>;
  using CameraSource = std::function<engine::Camera*()>;
  // Shows a text set by code, so that a localisation key on the element no longer rewrites it.
  using TextWriter = std::function<void(engine::Text* text, const std::string& value)>;

  static void SetSoundPlayer(SoundPlayer player) { Sound() = std::move(player); }
  static void SetLocalizer(Localizer localizer) { Texts() = std::move(localizer); }
  static void SetUICameraSource(CameraSource source) { Camera() = std::move(source); }
  static void SetTextWriter(TextWriter writer) { Writer() = std::move(writer); }

  static void PlaySound(const std::string& sound, float volume) {
    if (Sound()) Sound()(sound, volume);
  }
  static std::string Localize(const std::string& key) { return Texts() ? Texts()(key) : key; }
  static engine::Camera* UICamera() { return Camera() ? Camera()() : nullptr; }
  static void WriteText(engine::Text* text, const std::string& value) {
    if (!text) return;
    if (Writer())
      Writer()(text, value);
    else
      text->SetText(value);
  }

 private:
  // Function statics: registrations run from other files' static initialisers; a test's own go at the reset.
  static SoundPlayer& Sound() {
    static engine::Installed<SoundPlayer> player;
    return player.Get();
  }
  static Localizer& Texts() {
    static engine::Installed<Localizer> localizer;
    return localizer.Get();
  }
  static CameraSource& Camera() {
    static engine::Installed<CameraSource> source;
    return source.Get();
  }
  static TextWriter& Writer() {
    static engine::Installed<TextWriter> writer;
    return writer.Get();
  }
};

}  // namespace Framework
