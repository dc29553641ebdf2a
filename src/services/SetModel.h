// The player's three output switches (true = off), kept in the product-line save record; the audio switches
// are pushed to the sound service.
#pragma once
#include "framework/core/Manager.h"

class SetModel : public Framework::Manager<SetModel> {
 public:
  // Pushes the saved music and sound switches to the sound service.
  void Init();
  // Off switches read false, and writes only reach the sound service, while no save is loaded.
  bool MusicClose() const;
  void SetMusicClose(bool v);
  bool SoundClose() const;
  void SetSoundClose(bool v);
  bool VibrateClose() const;
  void SetVibrateClose(bool v);
};
