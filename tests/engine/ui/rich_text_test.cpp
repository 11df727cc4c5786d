/*
 * Follows text from markup to measured size: parseRichText cuts it into runs of one colour and
 * weight, layoutText breaks runs into lines of a given width, and the Text component reports the
 * height and width that result. Expected widths are multiples of what the font itself reports, so
 * they hold whatever its glyphs measure. The last test asks the font which characters it can show
 * and what stands in for the rest.
 */
#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_fixture.h"

using namespace engine::ui;

namespace {

const Color base = Color::white();

TEST(RichText, ColourTagsSplitRunsAndRestoreOnClose) {
  auto runs = parseRichText("[12:00:00]><color=green> ok</color>\nnext", base);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "[12:00:00]>");
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].text, " ok");
  // Green in markup is half bright, 128 of 255, and not the full channel.
  EXPECT_EQ(runs[1].color, (Color{0, 128 / 255.0f, 0}));
  EXPECT_EQ(runs[2].text, "\nnext");
  EXPECT_EQ(runs[2].color, base);
}

TEST(RichText, HexNestedAndStyleTags) {
  auto runs = parseRichText("<color=#ff000080>a<b>b<color=yellow>c</color></b></color>d", base);
  // No text stands between the closing tags, and no empty run may come out of them. Closing yellow
  // and bold leads back through red to the base colour.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[1].color, runs[0].color);
  EXPECT_EQ(runs[2].color, (Color{1, 1, 0}));
  EXPECT_TRUE(runs[2].bold);
  EXPECT_FALSE(runs[3].bold);
  EXPECT_EQ(runs[3].color, base);
}

TEST(RichText, WhatIsNotMarkupStaysText) {
  struct Case {
    const char* markup;
    const char* text;
  };
  // Markup that is not understood must come out letter for letter. An unknown colour keeps its
  // closing tag as well, so nothing the writer typed is lost.
  const Case cases[] = {
      {"a < b > c", "a < b > c"},
      {"<color=nosuch>x</color>", "<color=nosuch>x</color>"},
      {"stray </color> close", "stray </color> close"},
      {"unclosed <color=red", "unclosed <color=red"},
      {"<size=20>big</size>", "<size=20>big</size>"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const TextRun& r : parseRichText(c.markup, base)) joined += r.text;
    EXPECT_EQ(joined, c.text) << c.markup;
  }
  // A known tag left open still takes effect and lasts to the end of the text.
  auto open = parseRichText("<color=red>to the end", base);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].color, Color::red());
}

TEST(RichText, ColourNames) {
  // Case and surrounding quotes do not matter, but a hex colour with five digits or a letter past
  // f gives no colour at all.
  EXPECT_EQ(parseColor("RED"), Color::red());
  EXPECT_EQ(parseColor("\"blue\""), Color::blue());
  EXPECT_FALSE(parseColor("#12345").has_value());
  EXPECT_FALSE(parseColor("#gg0000").has_value());
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
  const Font& font = Font::standard();
  float w = font.advance('x', 20);
  ASSERT_GT(w, 0);
  float space = font.advance(' ', 20);
  // At four letters wide the line breaks at the space, which belongs to neither segment. The six
  // letters without a space are cut inside the word, and a width of 0 turns wrapping off.
  TextLayout l = layoutText({{"xxx xxx", base}}, font, 20, 4 * w);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].segments[0].text, "xxx");
  EXPECT_EQ(l.lines[1].segments[0].text, "xxx");
  TextLayout longWord = layoutText({{"xxxxxx", base}}, font, 20, 4 * w);
  EXPECT_EQ(longWord.lines.size(), 2u);
  TextLayout unwrapped = layoutText({{"xxx xxx", base}}, font, 20, 0);
  ASSERT_EQ(unwrapped.lines.size(), 1u);
  EXPECT_NEAR(unwrapped.width(), 6 * w + space, 1e-3f);
  EXPECT_TRUE(layoutText({}, font, 20, 0).lines.empty());
}

TEST_F(UiTest, PreferredHeightGrowsByALinePerLogLine) {
  engine::Object* o = runtime->create("log", canvasObject);
  auto* rt = o->add<RectTransform>();
  rt->sizeDelta = {600, 100};
  auto* text = o->add<Text>();
  text->fontSize = 20;
  float line = Font::standard().lineHeight(20);
  // Empty text takes no height, not the height of one line.
  EXPECT_FLOAT_EQ(text->preferredHeight(), 0);
  text->text = "[10:00:00]><color=white>first</color>\n";
  // Shown, this line is 17 characters; with its tags it would be 39. The limit of 30 letter widths
  // below lies between the two.
  text->text += "[10:00:01]><color=yellow>second</color>\n";
  // Two lines and the empty line after the last newline.
  EXPECT_NEAR(text->preferredHeight(), 3 * line, 1e-3f);
  // The tags take no room.
  EXPECT_LT(text->preferredWidth(), Font::standard().advance('x', 20) * 30);
}

}  // namespace

// A world name in any European script shows as typed; a letter the font lacks shows as the replacement
// character, which the player can see, rather than as a plain question mark.
TEST(FontTest, CarriesLatinExtendedGreekAndCyrillicAndAVisibleReplacement) {
  const Font& font = Font::standard();
  for (unsigned c : {0x0105u /* ą */, 0x0142u /* ł */, 0x017Cu /* ż */, 0x0151u /* ő */, 0x03A9u /* Ω */,
                     0x03BBu /* λ */, 0x0416u /* Ж */, 0x044Fu /* я */, 0x0451u /* ё */, 0x0457u /* ї */, 0x2026u /* … */})
    EXPECT_TRUE(font.hasGlyph(c)) << std::hex << c;
  // The replacement needs a glyph of its own, or a missing letter would leave nothing to see.
  EXPECT_EQ(font.replacementCodepoint(), 0xFFFDu);
  EXPECT_TRUE(font.hasGlyph(0xFFFD));
  EXPECT_FALSE(font.hasGlyph(0x4E2D)) << "no CJK in this font: it falls back";
  EXPECT_GT(font.advance(0x4E2D, 20), font.advance('i', 20)) << "the replacement takes room";
}
