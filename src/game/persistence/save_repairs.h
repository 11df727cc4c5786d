#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/vec.h"
#include "game/persistence/save_schema.h"

// What both readers do with a value no world can hold: the member keeps its record's default and the
// repair is noted, naming the class, the member, the value read and the value kept.
class SaveRepairs {
 public:
  std::vector<std::string> lines;

  void hour(float& member, float read, std::string_view owner, std::string_view name) {
    if (std::isfinite(read)) member = read;
    else note(owner, name, describe(read), "no hour of the day", describe(member));
  }
  void place(Vec3& member, const Vec3& read, std::string_view owner, std::string_view name) {
    auto within = [](float c) { return std::isfinite(c) && std::fabs(c) <= save_schema::worldLimit; };
    if (within(read.x) && within(read.y) && within(read.z)) member = read;
    else note(owner, name, describe(read), "no place in a world", describe(member));
  }
  void angles(Vec3& member, const Vec3& read, std::string_view owner, std::string_view name) {
    if (std::isfinite(read.x) && std::isfinite(read.y) && std::isfinite(read.z)) member = read;
    else note(owner, name, describe(read), "no rotation", describe(member));
  }

 private:
  static std::string describe(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
  }
  static std::string describe(const Vec3& v) {
    return "(" + describe(v.x) + ", " + describe(v.y) + ", " + describe(v.z) + ")";
  }
  void note(std::string_view owner, std::string_view name, const std::string& value, std::string_view what,
            const std::string& kept) {
    lines.push_back(std::string(owner) + "." + std::string(name) + " " + value + " is " + std::string(what) +
                    "; read as " + kept);
  }
};

// Hands the repairs to `repairs` when given, else logs each as a warning naming the world.
void reportRepairs(const SaveData& save, std::vector<std::string>& lines, std::vector<std::string>* repairs);
