/*
 * Turns markup into runs of equally styled text. parseRichText scans left to right and gathers
 * characters into a current run; an understood tag flushes that run and then changes the look,
 * while a stack of open tags holds the look to restore on closing. parseColor reads the value of a
 * color tag, either as hex digits or as a name from a fixed table.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine::ui {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr float u(int v) { return static_cast<float>(v) / 255.0f; }

constexpr std::array<NamedColor, 22> namedColors{{
    {"aqua", {0, 1, 1}},           {"black", {0, 0, 0}},
    {"blue", {0, 0, 1}},           {"brown", {u(165), u(42), u(42)}},
    {"cyan", {0, 1, 1}},           {"darkblue", {0, 0, u(160)}},
    {"fuchsia", {1, 0, 1}},        {"green", {0, u(128), 0}},
    {"grey", {u(128), u(128), u(128)}}, {"lightblue", {u(173), u(216), u(230)}},
    {"lime", {0, 1, 0}},           {"magenta", {1, 0, 1}},
    {"maroon", {u(128), 0, 0}},    {"navy", {0, 0, u(128)}},
    {"olive", {u(128), u(128), 0}}, {"orange", {1, u(165), 0}},
    {"purple", {u(128), 0, u(128)}}, {"red", {1, 0, 0}},
    {"silver", {u(192), u(192), u(192)}}, {"teal", {0, u(128), u(128)}},
    {"white", {1, 1, 1}},          {"yellow", {1, 1, 0}},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

enum class Style { Color, Bold, Italic };

// A tag still open, with the look to go back to when it closes.
struct Open {
  Style style;
  TextRun before;
};

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
  // Strips one pair of matching quotes, so "red" and 'red' read like bare red; the size check
  // keeps a lone quote from counting as both ends.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits are given. Each pair fills one channel: 80 gives 8 * 16 +
    // 0 = 128, and 128 / 255 is about 0.5.
    std::array<float, 4> c{0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  std::string lower;
  for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const NamedColor& n : namedColors)
    if (n.name == lower) return n.color;
  return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view markup, Color baseColor) {
  std::vector<TextRun> runs;
  TextRun current{{}, baseColor};
  std::vector<Open> open;

  auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    // Just the text is cleared; colour, bold and italic carry on into the next run.
    current.text.clear();
  };
  // Tags close innermost first: a closing b while i is on top of the stack stays in the text.
  auto closes = [&](Style s) { return !open.empty() && open.back().style == s; };

  std::size_t i = 0;
  while (i < markup.size()) {
    std::size_t end = markup[i] == '<' ? markup.find('>', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      current.text += markup[i++];
      continue;
    }
    std::string_view tag = markup.substr(i + 1, end - i - 1);
    bool understood = true;
    if (tag.substr(0, 6) == "color=") {
      if (auto c = parseColor(tag.substr(6))) {
        flush();
        // Saved after the flush, so the stored look has empty text and restoring it brings no
        // characters back.
        open.push_back({Style::Color, current});
        current.color = *c;
      } else {
        understood = false;
      }
    } else if (tag == "b" || tag == "i") {
      flush();
      Style s = tag == "b" ? Style::Bold : Style::Italic;
      open.push_back({s, current});
      (s == Style::Bold ? current.bold : current.italic) = true;
    } else if ((tag == "/color" && closes(Style::Color)) || (tag == "/b" && closes(Style::Bold)) ||
               (tag == "/i" && closes(Style::Italic))) {
      flush();
      current = open.back().before;
      open.pop_back();
    } else {
      understood = false;
    }
    if (understood) {
      i = end + 1;
    } else {
      // Takes just the '<' and scans on from the next character, so a valid tag that starts before
      // this '>' is still found.
      current.text += markup[i++];
    }
  }
  flush();
  return runs;
}

}  // namespace engine::ui
