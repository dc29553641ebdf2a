// The player's three output switches (true = off), kept in the settings save record.
#pragma once

class SetModel {
 public:
  // Off switches read false, and writes are dropped, while no save is loaded.
  static bool MusicClose();
  static void SetMusicClose(bool v);
  static bool SoundClose();
  static void SetSoundClose(bool v);
  static bool VibrateClose();
  static void SetVibrateClose(bool v);
};
