#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/frontend/load_scene_script.h"
#include "game/items/item.h"

class worldDisplayScript;

// The world list: lists the saved worlds to play, host for other players or delete, and creates new ones,
// with a bonus kit and creative mode each earned by watching a rewarded video.
class SavesMenuManager : public engine::Behaviour {
 public:
  enum class rewardType { bonusKit = 0, creativeMode = 1 };
  // newWorldNameMessage() returns this for a blank name and also for one that
  // SerializationManager::isValidName() refuses.
  static constexpr const char* noNameMessage = "Please choose a name for your world!";
  // newWorldNameMessage() does not look at the existing worlds, so it never returns this one.
  static constexpr const char* usedNameMessage = "Please choose a name that hasn't already been used!";

  engine::Ref<engine::Object> newWorldTab;
  engine::Ref<engine::Object> worldPanelTemplate;
  engine::Ref<engine::Object> content;
  engine::Ref<engine::ui::InputField> worldName;
  engine::Ref<engine::ui::Text> noNameError;
  engine::Ref<LoadSceneScript> sceneScript;
  std::vector<std::string> saveFiles;
  // List entries test this before they use it and do nothing while it is empty.
  static engine::Ref<SavesMenuManager> instance;
  engine::Ref<engine::ui::Canvas> internetError;
  std::vector<std::shared_ptr<Item>> bonusKitItems;
  engine::Ref<engine::ui::Button> bonusKitToggle;
  engine::Ref<engine::ui::Image> bonusKitToggleCheck;
  bool hasBonusKit = false;
  engine::Ref<engine::ui::Button> creativeModeToggle;
  engine::Ref<engine::ui::Image> creativeModeToggleCheck;
  bool creativeMode = false;
  rewardType currentReward = rewardType::bonusKit;

  // The screen's other controls.
  engine::Ref<engine::ui::Button> newWorldButton;
  engine::Ref<engine::ui::Button> createButton;
  engine::Ref<engine::ui::Button> cancelNewWorldButton;
  engine::Ref<engine::ui::Text> listMessage;
  engine::Ref<engine::ui::Text> emptyListText;
  engine::Ref<engine::Object> deleteConfirm;
  engine::Ref<engine::ui::Text> deleteConfirmText;
  engine::Ref<engine::ui::Button> deleteConfirmButton;
  engine::Ref<engine::ui::Button> deleteCancelButton;
  // Asks for the player's name when hosting and none is remembered from joining.
  engine::Ref<engine::Object> hostNamePanel;
  engine::Ref<engine::ui::Text> hostNameText;
  engine::Ref<engine::ui::InputField> hostNameField;
  engine::Ref<engine::ui::Button> hostNameButton;
  engine::Ref<engine::ui::Button> hostNameCancel;

  template <class R>
  static void reflect(R& r) {
    r.field("newWorldTab", &SavesMenuManager::newWorldTab)
        .field("worldPanelTemplate", &SavesMenuManager::worldPanelTemplate)
        .field("content", &SavesMenuManager::content)
        .field("worldName", &SavesMenuManager::worldName)
        .field("noNameError", &SavesMenuManager::noNameError)
        .field("sceneScript", &SavesMenuManager::sceneScript)
        .field("internetError", &SavesMenuManager::internetError)
        .field("bonusKitItems", &SavesMenuManager::bonusKitItems)
        .field("bonusKitToggle", &SavesMenuManager::bonusKitToggle)
        .field("bonusKitToggleCheck", &SavesMenuManager::bonusKitToggleCheck)
        .field("creativeModeToggle", &SavesMenuManager::creativeModeToggle)
        .field("creativeModeToggleCheck", &SavesMenuManager::creativeModeToggleCheck)
        .field("newWorldButton", &SavesMenuManager::newWorldButton)
        .field("createButton", &SavesMenuManager::createButton)
        .field("cancelNewWorldButton", &SavesMenuManager::cancelNewWorldButton)
        .field("listMessage", &SavesMenuManager::listMessage)
        .field("emptyListText", &SavesMenuManager::emptyListText)
        .field("deleteConfirm", &SavesMenuManager::deleteConfirm)
        .field("deleteConfirmText", &SavesMenuManager::deleteConfirmText)
        .field("deleteConfirmButton", &SavesMenuManager::deleteConfirmButton)
        .field("deleteCancelButton", &SavesMenuManager::deleteCancelButton)
        .field("hostNamePanel", &SavesMenuManager::hostNamePanel)
        .field("hostNameText", &SavesMenuManager::hostNameText)
        .field("hostNameField", &SavesMenuManager::hostNameField)
        .field("hostNameButton", &SavesMenuManager::hostNameButton)
        .field("hostNameCancel", &SavesMenuManager::hostNameCancel);
  }

  void awake() override;
  void start() override;
  void update() override;

  void loadSavesUI();
  void showWorldTab();
  void hideWorldTab();
  void createNPlay();
  // Takes no name: a list entry first hands its record to SaveData::setCurrent(). In the other
  // order the earlier record would still be current here.
  void loadMap();
  void ShowAd(int type);
  bool rewardAdLoaded();
  void activateBonusKit();
  void activateCreativeMode();
  void giveBonusKit();

  // What an entry's buttons ask for: play the world, or put its last backup back.
  void playWorld(worldDisplayScript& entry);
  void restoreWorld(worldDisplayScript& entry);
  // Serves the world from this game and joins it, as the player named when joining last (asked for
  // when there is none).
  void hostWorld(worldDisplayScript& entry);
  void hostAsTypedName();
  void cancelHosting();
  // Deleting asks first: the world goes only once the player confirms.
  void askToDelete(const std::string& name);
  void confirmDelete();
  void cancelDelete();
  void showListMessage(const std::string& text);

 private:
  void showError(const std::string& text);
  engine::Routine focusNextFrame(engine::Ref<engine::ui::InputField> field, engine::Ref<engine::Object> panel);
  void showInUse(worldDisplayScript& entry);
  void startHosting(const std::string& playerName);
  void rewardVideoFinished();
  std::string pendingDelete_;
  bool entering_ = false;
  std::string worldToHost_;  // while its player's name is asked for
  bool hosting_ = false;     // the list tells how the hosted server is doing
};

// Names stand in the order of the enumerator values: creativeMode is 1 and its name is at index 1.
// A new reward needs its name at the matching index.
template <>
struct engine::EnumNames<SavesMenuManager::rewardType> {
  static constexpr std::array<std::string_view, 2> names{"bonusKit", "creativeMode"};
};

// The world's name for a file of the save folder: the file name without its ".save" ending; empty for a
// file that is no world's (another ending, or a name no world may have).
std::string worldNameOfFile(const std::string& fileName);
