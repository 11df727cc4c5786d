/*
 * Follows a choice of hair or colour from the tabs of the character screen to the preview, the
 * stored preferences and the player spawned in the world. The menu tests read the result from
 * CharCustomization, which holds the preview's hair object and the two colour materials, and from
 * Preferences under the keys hair, hairColor and skinColor. The world tests give the current
 * SaveData a name, open the game scene and wait for the player or the clothing manager to appear
 * before they look at what is worn.
 */
#include <gtest/gtest.h>

#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/render/mesh_renderer.h"
#include "frontend_fixture.h"
#include "game/frontend/char_customization.h"
#include "game/frontend/customize_tab_script.h"
#include "game/inventory/clothing_manager.h"
#include "game/player/player_controller.h"

namespace {

using engine::Preferences;
using testing_support::FrontEnd;

class Customization : public FrontEnd {
 protected:
  // The instance is dereferenced unchecked, so this and the helpers built on it need the menu
  // scene open first.
  CharCustomization& screen() { return *CharCustomization::instance; }
  // Null when no hair is worn, as with Bald or a stored title that matches no option.
  engine::Object* hair() { return screen().hairGo.get(); }
  customizeTabScript& tab(const std::string& list, const std::string& title) {
    // Children without a tab script are passed over and the first tab with the title wins. No
    // match throws, so callers can use the reference without a check.
    for (engine::Object* t : find("MainMenu/MenuCanvas/CharacterScreen/" + list).children())
      if (auto* s = t->get<customizeTabScript>(); s && s->option->title == title) return *s;
    throw std::runtime_error("no tab " + title);
  }
  Color skin() { return screen().skinColorMat->getColor("_Color"); }
  Color hairColor() { return screen().hairColorMat->getColor("_Color"); }
};

TEST_F(Customization, TheDefaultsAreWornAndStoredTheFirstTime) {
  open("MainMenu");
  EXPECT_EQ(Preferences::getString("hair"), screen().defaultHair->title);
  EXPECT_EQ(Preferences::getString("hairColor"), screen().defaultHairColor->title);
  EXPECT_EQ(Preferences::getString("skinColor"), screen().defaultSkinColor->title);
  ASSERT_TRUE(hair());
  EXPECT_TRUE(hair()->isChildOf(screen().hairParent.get()));
  // Being a child of the head does not rule out a large offset, so the distance is checked too.
  EXPECT_LT((hair()->position() - screen().hairParent->position()).magnitude(), 0.3f) << "on the head";
}

TEST_F(Customization, EveryOptionHasATabInCatalogueOrder) {
  open("MainMenu");
  auto& catalogue = engine::AssetCatalogue::get();
  auto titles = [&](const std::string& list) {
    std::vector<std::string> out;
    // Unlike tab(), this follows every child's script without a check, so each child of the list
    // has to be a tab.
    for (engine::Object* t : find("MainMenu/MenuCanvas/CharacterScreen/" + list).children())
      out.push_back(t->get<customizeTabScript>()->option->title);
    return out;
  };
  std::vector<std::string> hairs, skins;
  for (auto& h : catalogue.all<HairObject>(CharCustomization::hairFolder)) hairs.push_back(h->title);
  for (auto& s : catalogue.all<SkinColorObject>(CharCustomization::skinColorFolder)) skins.push_back(s->title);
  EXPECT_EQ(titles("HairTabs"), hairs);
  EXPECT_EQ(titles("SkinTabs"), skins);
  // For hair colours only the number of tabs is compared, not their titles or order.
  EXPECT_EQ(titles("HairColorTabs").size(), catalogue.all<HairColorObject>(CharCustomization::hairColorFolder).size());
  auto& red = tab("HairColorTabs", "Red");
  EXPECT_EQ(red.icon->color, std::dynamic_pointer_cast<HairColorObject>(red.option)->color) << "colour tabs show their colour";
}

TEST_F(Customization, AChoiceChangesThePreviewAtOnceAndIsKept) {
  open("MainMenu");
  click("MainMenu/MenuCanvas/MainScreen/Character");
  // This pointer is only compared and never followed, because the click below replaces the object
  // it names.
  engine::Object* before = hair();
  click(*tab("HairTabs", "Mohawk").get<engine::ui::Button>());
  EXPECT_NE(hair(), before);
  EXPECT_EQ(hair()->name(), "HairMohawk");
  EXPECT_EQ(Preferences::getString("hair"), "Mohawk");

  click(*tab("HairTabs", "Bald").get<engine::ui::Button>());
  EXPECT_EQ(hair(), nullptr);
  EXPECT_EQ(Preferences::getString("hair"), "Bald");

  // Read before the skin tab is clicked, so the comparison below shows whether that click also
  // changed the hair material.
  Color hairBefore = hairColor();
  click(*tab("SkinTabs", "Dark").get<engine::ui::Button>());
  EXPECT_EQ(Preferences::getString("skinColor"), "Dark");
  EXPECT_EQ(skin(), std::dynamic_pointer_cast<SkinColorObject>(tab("SkinTabs", "Dark").option)->color);
  EXPECT_EQ(hairColor(), hairBefore) << "a skin colour never touches the hair";

  click(*tab("HairColorTabs", "Blonde").get<engine::ui::Button>());
  EXPECT_EQ(Preferences::getString("hairColor"), "Blonde");
  EXPECT_EQ(Preferences::getString("skinColor"), "Dark");

  // The next visit wears what was chosen.
  open("MainMenu");
  EXPECT_EQ(hair(), nullptr);
  EXPECT_EQ(skin(), std::dynamic_pointer_cast<SkinColorObject>(tab("SkinTabs", "Dark").option)->color);
}

TEST_F(Customization, DraggingAcrossTheViewTurnsThePreviewButNotOverTheMenu) {
  open("MainMenu");
  engine::Object& preview = find("MainMenu/PreviewCharacter");
  float before = preview.eulerAngles().y;
  auto& input = engine::Runtime::current().service<engine::Input>();
  // The press gets a frame of its own at the starting point, so the place where the drag began is
  // known before the pointer moves. The release gets one too, so the next drag starts with the
  // button up.
  auto drag = [&](Vec2 from) {
    input.mouseMovedTo(from);
    input.mouseButtonChanged(0, true);
    frames(1);
    input.mouseMovedTo(from + Vec2{-50, 0});
    frames(1);
    input.mouseButtonChanged(0, false);
    frames(1);
  };
  drag({900, 300});
  // The drag goes 50 to the left and turns the preview by +20 degrees, 0.4 degrees for each unit,
  // give or take half a degree.
  EXPECT_NEAR(preview.eulerAngles().y, before + 20, 0.5f);
  drag({30, 200});  // starts on the menu panel
  // The expected angle is still the one after the first drag: had this one counted as well, the
  // turn would be near 40 degrees instead of 20.
  EXPECT_NEAR(preview.eulerAngles().y, before + 20, 0.5f);
}

// The skin material is the player's own: the colour chosen in the menu is the one the spawned player's
// hands wear in the world.
TEST_F(Customization, TheSpawnedPlayerWearsTheChosenSkin) {
  open("MainMenu");
  click("MainMenu/MenuCanvas/MainScreen/Character");
  click(*tab("SkinTabs", "Dark").get<engine::ui::Button>());
  // Copied while the menu is still open, because tab() searches the menu scene, which the game
  // scene is about to replace.
  Color dark = std::dynamic_pointer_cast<SkinColorObject>(tab("SkinTabs", "Dark").option)->color;
  SaveData::current()->saveName = "Dressed";
  open("Game");
  ASSERT_TRUE(framesUntil([] { return playerController::instance != nullptr; }));
  // Counts the skin materials found. Without it the loop would pass on a player that has none,
  // having compared nothing.
  int skinned = 0;
  for (engine::MeshRenderer* r : playerController::instance->object().getAllInChildren<engine::MeshRenderer>(true))
    for (const auto& m : r->materials)
      if (m && m->assetPath == "Player/Materials/Skin") {
        EXPECT_EQ(m->getColor("_Color"), dark);
        ++skinned;
      }
  EXPECT_GT(skinned, 0) << "the player shows some skin";
}

// The hair chosen in the menu sits on the spawned player's head, on the worn layer, until a hat covers it.
TEST_F(Customization, TheSpawnedPlayerWearsTheChosenHairUnderNoHat) {
  open("MainMenu");
  click("MainMenu/MenuCanvas/MainScreen/Character");
  click(*tab("HairTabs", "Mohawk").get<engine::ui::Button>());
  SaveData::current()->saveName = "Haired";
  open("Game");
  // Waits for the hair object and not just for the manager, since the checks below dereference
  // both.
  ASSERT_TRUE(framesUntil([] { return clothingManager::instance && clothingManager::instance->hairGo; }));
  clothingManager& clothes = *clothingManager::instance;
  ASSERT_TRUE(clothes.hair);
  EXPECT_EQ(clothes.hair->title, "Mohawk");
  EXPECT_TRUE(clothes.hairGo->activeSelf());
  EXPECT_EQ(clothes.hairGo->parent(), clothes.hairParent.get());
  EXPECT_EQ(clothes.hairGo->layer(), engine::Layers::nameToLayer("PlayerWear"));
  clothes.deactivateHair();  // as a hat goes on
  EXPECT_FALSE(clothes.hairGo->activeSelf());
}

TEST_F(Customization, AStoredHairMatchingNoOptionLeavesNoHairAndKeepsTheTitle) {
  // Stored before the menu opens, so the screen meets it as it loads. A missing title is filled in
  // with the default, as the first test shows, but an unknown one has to survive as it is.
  Preferences::setString("hair", "Dreadlocks");
  open("MainMenu");
  EXPECT_EQ(hair(), nullptr);
  EXPECT_EQ(Preferences::getString("hair"), "Dreadlocks");
}

// --world goes straight to the game scene: the colours chosen in an earlier run are worn all the same.
TEST_F(Customization, AWorldEnteredWithoutTheMenusWearsTheStoredColours) {
  Preferences::setString("hairColor", "Red");
  Preferences::setString("skinColor", "Dark");
  auto& catalogue = engine::AssetCatalogue::get();
  // The catalogue hands out the same material object that the player's renderers use. The pointer
  // comparison in the loop below depends on that: with a copy, nothing would match and skinned
  // would stay 0.
  auto hairMat = catalogue.load<engine::Material>("CharCustomize/Materials/Hair");
  auto skinMat = catalogue.load<engine::Material>("Player/Materials/Skin");
  const Color unset{1, 0, 1, 1};  // neither colour, as the materials would be had no screen touched them
  hairMat->setColor("_Color", unset);
  skinMat->setColor("_Color", unset);
  SaveData::current()->saveName = "Straight";
  open("Game");
  ASSERT_TRUE(framesUntil([] { return playerController::instance != nullptr; }));
  // The hair colour is checked on the material itself, the skin colour on the renderers of the
  // spawned player.
  EXPECT_EQ(hairMat->getColor("_Color"), catalogue.load<HairColorObject>("CharCustomize/HairColors/3Red")->color);
  Color dark = catalogue.load<SkinColorObject>("CharCustomize/SkinColors/4Dark")->color;
  int skinned = 0;
  for (engine::MeshRenderer* r : playerController::instance->object().getAllInChildren<engine::MeshRenderer>(true))
    for (const auto& m : r->materials)
      if (m == skinMat) {
        EXPECT_EQ(m->getColor("_Color"), dark);
        ++skinned;
      }
  EXPECT_GT(skinned, 0);
}

}  // namespace
