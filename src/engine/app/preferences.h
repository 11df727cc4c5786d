#pragma once
#include <string>

namespace engine {

// The preference store: strings, integers and floats by key, kept as JSON in
// "preferences.json" in the persistent data folder. A missing string reads as empty and
// a missing number as 0. Every change is written at once, atomically; a file that cannot
// be read is reported, set aside as "preferences.json.bad" and the store starts empty.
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
  static void deleteAll();

  // Counts the changes made in this run, so readers can take a changed setting up at once.
  static unsigned revision();

  static std::string filePath();
  // Forgets what was read, so the next access reads the file of the current data folder.
  static void reload();
};

}  // namespace engine
