#pragma once

// Minutes of play between two saves of the world, so a crash loses no more; 0 or less: none.
class Autosave {
 public:
  static constexpr const char* prefName = "autosaveMinutes";
  static constexpr float defaultMinutes = 5;

  // Reads the interval from the preferences.
  Autosave();
  // Counts `seconds` more of play; true when a save is due.
  bool due(float seconds);
  // A save was written, whatever asked for it: the next is due a whole interval from now.
  void restart() { sinceSave_ = 0; }

 private:
  float interval_ = 0;
  float sinceSave_ = 0;
};
