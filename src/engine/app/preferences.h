#pragma once
#include <string>

namespace engine {

// The preference store: strings, integers and floats by key, kept as JSON in
// "preferences.json" in the persistent data folder. A missing string reads as empty and
// a missing number as 0. Every change is written at once, atomically. A bad entry (neither text nor
// a number) is logged with the file, the key and the value and reads as missing; a file that cannot be
// read at all is logged and the store starts empty. Either way the file stays as it is until a setting
// changes, and is then kept as "preferences.json.bad" beside the new one.
class Preferences {
 public:
  static std::string getString(const std::string& key, const std::string& fallback = "");
  static int getInt(const std::string& key, int fallback = 0);
  static float getFloat(const std::string& key, float fallback = 0.0f);
  static void setString(const std::string& key, const std::string& value);
  static void setInt(const std::string& key, int value);
  static void setFloat(const std::string& key, float value);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);

  // Counts the changes made in this run, so readers can take a changed setting up at once.
  static unsigned revision();

  static std::string filePath();
  // Forgets what was read, so the next access reads the file of the current data folder.
  static void reload();
};

}  // namespace engine
