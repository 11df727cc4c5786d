/*
 * Runs the world list: it reads the save folder, builds an entry per world, and carries out the
 * play, host, restore, delete and create requests that the entries and buttons raise.
 * loadSavesUI() rebuilds the list from disk and is called again after a delete or a restore.
 * Playing and creating go through enterWorld() first and loadMap() second, with entering_ blocking
 * a second entry meanwhile. Hosting is started once and then followed by update() while hosting_
 * is set. Rewards only set flags, which createNPlay() applies to the new world.
 */
#include "game/frontend/saves_menu_manager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/ads/ads.h"
#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_instance.h"
#include "game/frontend/join_menu.h"
#include "game/frontend/visibility.h"
#include "game/frontend/world_display_script.h"
#include "game/items/item.h"
#include "game/net/client_connection.h"
#include "game/net/hosted_server.h"
#include "game/persistence/save_backups.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/world_lock.h"
#include "game/persistence/serialization_manager.h"
#include "game/persistence/world_summary.h"

namespace fs = std::filesystem;

engine::Ref<SavesMenuManager> SavesMenuManager::instance;

namespace {

std::string lastPlayedText(fs::file_time_type written) {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%b %d, %Y at %H:%M", &local);
  return text;
}

struct SaveFile {
  fs::path path;
  std::string world;
  fs::file_time_type written;
};

// Every world's file of the save folder, the most recently played first.
std::vector<SaveFile> listSaveFolder() {
  std::vector<SaveFile> files;
  std::error_code error;
  // Creating the folder first makes a first run give an empty list rather than a read error. The
  // error code is then reused by the iterator, which reports a folder that still cannot be opened.
  fs::create_directories(SerializationManager::saveFolder(), error);
  // The error-code forms do not throw for file system errors; a failure part way ends the loop, is
  // logged below, and the files found so far are still listed.
  for (fs::directory_iterator it(SerializationManager::saveFolder(), error), end; !error && it != end;
       it.increment(error)) {
    std::error_code e;
    std::string world = worldNameOfFile(it->path().filename().string());
    if (world.empty() || !it->is_regular_file(e)) continue;
    fs::file_time_type written = it->last_write_time(e);
    // A file whose time cannot be read gets the default time value, which loadSavesUI() takes to
    // mean no date to show.
    files.push_back({it->path(), world, e ? fs::file_time_type{} : written});
  }
  if (error) engine::Log::error("The save folder cannot be read: " + error.message());
  std::sort(files.begin(), files.end(), [](const SaveFile& a, const SaveFile& b) {
    // Files with equal times are ordered by path, so the list does not shuffle between readings.
    return a.written != b.written ? a.written > b.written : a.path < b.path;
  });
  return files;
}

// What the list says of a name typed for a new world that no world may have.
std::string badNameMessage(const std::string& name) {
  // Any fault other than excess length gets the general message; only a name that is too long is
  // told the limit.
  if (SerializationManager::nameFault(name) != SerializationManager::NameFault::tooLong)
    return SavesMenuManager::noNameMessage;
  return "That name is too long: a world name may have at most " + std::to_string(SerializationManager::maxNameBytes) +
         " bytes.";
}

// For text shown in messages only; file operations go on using the name itself.
std::string shown(const std::string& name) { return SerializationManager::printableName(name); }

}  // namespace

std::string worldNameOfFile(const std::string& fileName) {
  // "Home.save" gives "Home" if that is a valid world name; "Home.txt" gives an empty string,
  // which callers take as not a world.
  constexpr std::string_view ending = ".save";
  if (!fileName.ends_with(ending)) return {};
  std::string name = fileName.substr(0, fileName.size() - ending.size());
  return SerializationManager::isWorldName(name) ? name : std::string();
}

void SavesMenuManager::awake() {
  claimInstance(instance, this);
  runtime().service<engine::Advertising>().rewardedVideoFinished.add(lifetime(), [this] { rewardVideoFinished(); });
}

void SavesMenuManager::start() {
  if (newWorldButton) newWorldButton->onClick.add(lifetime(), [this] { showWorldTab(); });
  if (createButton) createButton->onClick.add(lifetime(), [this] { createNPlay(); });
  if (cancelNewWorldButton) cancelNewWorldButton->onClick.add(lifetime(), [this] { hideWorldTab(); });
  if (worldName) worldName->onSubmit.add(lifetime(), [this](const std::string&) { createNPlay(); });
  if (bonusKitToggle) bonusKitToggle->onClick.add(lifetime(), [this] { ShowAd(0); });
  if (creativeModeToggle) creativeModeToggle->onClick.add(lifetime(), [this] { ShowAd(1); });
  if (deleteConfirmButton) deleteConfirmButton->onClick.add(lifetime(), [this] { confirmDelete(); });
  if (deleteCancelButton) deleteCancelButton->onClick.add(lifetime(), [this] { cancelDelete(); });
  // A failed load leaves this scene up, so the flag must be cleared or playing, hosting and
  // creating would stay refused.
  if (sceneScript) sceneScript->failed.add(lifetime(), [this] { entering_ = false; });
  if (hostNameButton) hostNameButton->onClick.add(lifetime(), [this] { hostAsTypedName(); });
  if (hostNameField) hostNameField->onSubmit.add(lifetime(), [this](const std::string&) { hostAsTypedName(); });
  if (hostNameCancel) hostNameCancel->onClick.add(lifetime(), [this] { cancelHosting(); });
  setShown(hostNamePanel, false);

  loadSavesUI();
  if (internetError) internetError->setEnabled(false);
  setShown(bonusKitToggleCheck, false);
  if (bonusKitToggle) bonusKitToggle->interactable = true;
}

void SavesMenuManager::loadSavesUI() {
  setShown(noNameError, false);
  if (!content) return;
  // The children are copied into a vector first, so destroying an entry cannot disturb the list
  // being walked.
  for (engine::Object* entry : std::vector<engine::Object*>(content->children())) runtime().destroy(entry);

  saveFiles.clear();
  for (const SaveFile& file : listSaveFolder()) {
    // Recorded before the template check, so the used-name test and the empty-list text are right
    // even when no entries can be built.
    saveFiles.push_back(file.path.string());
    if (!worldPanelTemplate) continue;
    const std::string& name = file.world;
    engine::Object* entry = runtime().instantiate(*worldPanelTemplate, content.get());
    entry->setName(name);
    auto* display = entry->getInChildren<worldDisplayScript>(true);
    if (auto* label = entry->getInChildren<engine::ui::Text>(true)) {
      label->richText = false;  // a world named "<b>" is shown as typed
      label->text = name;
    }
    if (!display) continue;
    display->saveName = name;
    display->playRequested.add(lifetime(), [this](worldDisplayScript& e) { playWorld(e); });
    display->hostRequested.add(lifetime(), [this](worldDisplayScript& e) { hostWorld(e); });
    display->deleteRequested.add(lifetime(), [this](worldDisplayScript& e) { askToDelete(e.saveName); });
    display->restoreRequested.add(lifetime(), [this](worldDisplayScript& e) { restoreWorld(e); });
    std::optional<WorldSummary> seen = readWorldSummary(file.path.string());
    // A file whose head does not tell (damaged, or of an unusual shape) is read in full to know which.
    if (!seen)
      if (std::shared_ptr<SaveData> world = SerializationManager::Load(name)) seen = WorldSummary{world->creativeMode};
    bool dated = file.written != fs::file_time_type{};
    // If neither the summary nor the full load gave an answer, seen is still empty and the last
    // argument marks the world as unreadable, as playWorld() does after a failed open.
    display->show(dated ? lastPlayedText(file.written) : std::string(), seen && seen->creativeMode, !seen);
    if (WorldLock::inUse(name)) display->showInUse();
  }

  setShown(emptyListText, saveFiles.empty());
  if (auto* rect = content->get<engine::ui::RectTransform>())
    if (auto* grid = content->get<engine::ui::GridLayoutGroup>())
      rect->sizeDelta.y = grid->preferredHeight(rect->rect().width, static_cast<int>(saveFiles.size()));
}

void SavesMenuManager::showWorldTab() {
  setShown(newWorldTab, true);
  setShown(noNameError, false);
  startRoutine(focusNextFrame(worldName, newWorldTab));
}

// Both references are taken by value because the routine outlives the call that started it, and
// they are checked again after the wait, as the panel may have been closed in that frame.
engine::Routine SavesMenuManager::focusNextFrame(engine::Ref<engine::ui::InputField> field, engine::Ref<engine::Object> panel) {
  // Next frame: the Return that opened the panel must not reach the field as a submit.
  co_await engine::nextFrame();
  if (field && panel && panel->activeInHierarchy()) field->activate();
}

void SavesMenuManager::hideWorldTab() {
  if (worldName) worldName->deactivate();
  if (internetError) internetError->setEnabled(false);
  setShown(newWorldTab, false);
}

void SavesMenuManager::showError(const std::string& text) {
  if (!noNameError) return;
  noNameError->text = text;
  setShown(noNameError, true);
}

void SavesMenuManager::createNPlay() {
  if (entering_) return;
  std::string name = worldName ? worldName->text() : std::string();
  // Compares with the list as last read: a path ending in "Home.save" blocks the name "Home". The
  // match is exact, capitals included.
  bool used = std::any_of(saveFiles.begin(), saveFiles.end(), [&](const std::string& path) {
    return worldNameOfFile(fs::path(path).filename().string()) == name;
  });
  if (used) return showError(usedNameMessage);
  // A file made since the list was read counts too: a new world never replaces an old one.
  EnterWorldResult made = enterWorld(name, WorldEntry::create);
  switch (made.refusal) {
    case EnterWorldResult::Refusal::none: break;
    case EnterWorldResult::Refusal::badName: return showError(badNameMessage(name));
    case EnterWorldResult::Refusal::nameTaken:
    case EnterWorldResult::Refusal::inUse: return showError(usedNameMessage);  // another game is making it now
    default:
      engine::Log::error(made.error);
      return showError("This world cannot be saved. Try a shorter name, or make room on the disk.");
  }
  // Both rewards are written to SaveData::current(), so they must come after enterWorld() has
  // succeeded and before loadMap() starts leaving the scene.
  if (hasBonusKit) giveBonusKit();
  if (creativeMode) SaveData::current()->creativeMode = true;
  hideWorldTab();
  loadMap();
}

void SavesMenuManager::playWorld(worldDisplayScript& entry) {
  // Refused while another world is being entered or hosted, so a quick second click does nothing.
  if (entering_ || hosting_) return;
  EnterWorldResult entered = enterWorld(entry.saveName, WorldEntry::open);
  if (entered.refusal == EnterWorldResult::Refusal::inUse) return showInUse(entry);
  // A file that cannot be read is never entered: the game would play another world under this name and
  // save over the damaged file.
  if (!entered) {
    entry.show({}, false, true);
    return showListMessage("The world " + shown(entry.saveName) +
                           " cannot be read, so it was not opened. Its file is left as it is.");
  }
  loadMap();
}

void SavesMenuManager::showInUse(worldDisplayScript& entry) {
  entry.showInUse();
  showListMessage("The world " + shown(entry.saveName) + " is being played by another game. Quit that one first.");
}

void SavesMenuManager::hostWorld(worldDisplayScript& entry) {
  if (entering_ || hosting_) return;
  // The server takes the world's lock itself; this only tells the player at once.
  if (WorldLock::inUse(entry.saveName)) return showInUse(entry);
  // Kept in a member because the name panel may stay open for many frames before hosting starts;
  // startHosting() and cancelHosting() clear it.
  worldToHost_ = entry.saveName;
  std::string name = engine::Preferences::getString(JoinMenu::namePrefName);
  if (isValidPlayerName(name)) return startHosting(name);
  if (hostNameText) hostNameText->text = "Your player name in the world " + shown(worldToHost_) + ":";
  setShown(hostNamePanel, true);
  startRoutine(focusNextFrame(hostNameField, hostNamePanel));
}

void SavesMenuManager::hostAsTypedName() {
  std::string name = hostNameField ? hostNameField->text() : std::string();
  if (!isValidPlayerName(name)) {
    // The rule takes the place of the question and the panel stays open with worldToHost_ kept, so
    // the player can correct the name and submit again.
    if (hostNameText) hostNameText->text = playerNameRule;
    return;
  }
  // Stored under the Join screen's key, so that screen offers the same name and the next hosting
  // skips the question.
  engine::Preferences::setString(JoinMenu::namePrefName, name);
  setShown(hostNamePanel, false);
  startHosting(name);
}

void SavesMenuManager::cancelHosting() {
  worldToHost_.clear();
  if (hostNameField) hostNameField->deactivate();
  setShown(hostNamePanel, false);
}

void SavesMenuManager::startHosting(const std::string& playerName) {
  // hosting_ takes host()'s answer, so a refused start leaves the list usable; the message is
  // shown either way.
  hosting_ = HostedServer::get().host(worldToHost_, playerName);
  worldToHost_.clear();
  showListMessage(HostedServer::get().message());
}

void SavesMenuManager::update() {
  if (!hosting_) return;
  const HostedServer& hosted = HostedServer::get();
  const ClientSession* session = ClientConnection::get().session();
  const bool joined = hosted.state() == HostedServer::State::Joined && session;
  // The port is a free one the server took: the others need it to join.
  showListMessage(joined ? session->message() + ". Others join on port " + std::to_string(hosted.port()) + "."
                         : hosted.message());
  // Goes on while the server is starting, or joined with a session present. Otherwise the message
  // just shown is the last one, and the play and host buttons work again.
  hosting_ = hosted.state() == HostedServer::State::Starting || joined;
}

void SavesMenuManager::restoreWorld(worldDisplayScript& entry) {
  std::string why;
  if (!saveBackups::restore(entry.saveName, why))
    return showListMessage("The world " + shown(entry.saveName) + " could not be restored: " + why + ".");
  // The message outlasts the rebuild below, which does not touch listMessage; the rebuild gives
  // the entry the restored file's date and mode.
  showListMessage("The world " + shown(entry.saveName) + " is back as it was at its last save but one.");
  loadSavesUI();
}

// The kit is given whole or not at all: it is gathered in a local list, and one item without data
// ends the method before the save is touched.
void SavesMenuManager::giveBonusKit() {
  ItemList kit;
  for (const std::shared_ptr<Item>& item : bonusKitItems) {
    std::shared_ptr<Item> copy = item ? item->copyItem() : nullptr;
    try {
      // Works on a copy, so the shared kit item is not the one changed. An exception here is only
      // logged; whether copy->data is set decides if the kit goes on.
      if (copy) copy->generateInteract({-999, -999, -999});
    } catch (const std::exception& error) {
      engine::Log::error("The kit item \"" + copy->title + "\" cannot be made: " + error.what());
    }
    if (!copy || !copy->data) {
      engine::Log::info("null data");
      return;
    }
    kit.push_back(copy->data);
  }
  SaveData::current()->giveBonusKit(kit);
}

void SavesMenuManager::loadMap() {
  // entering_ is set before the load starts and is cleared only by the loader's failed event; on
  // success the scene is replaced.
  if (!sceneScript || entering_) return;
  entering_ = true;
  sceneScript->chanceScene();
}

bool SavesMenuManager::rewardAdLoaded() { return runtime().service<engine::Advertising>().isRewardedVideoLoaded(); }

void SavesMenuManager::ShowAd(int type) {
  // The finished event does not say which button asked, so the choice is remembered here; start()
  // passes 0 for the bonus kit and 1 for creative mode.
  currentReward = static_cast<rewardType>(type);
  // An exception and a video that is not loaded end the same way, with the error text shown below.
  try {
    if (rewardAdLoaded()) {
      if (internetError) internetError->setEnabled(false);
      runtime().service<engine::Advertising>().showRewardedVideo();
      return;
    }
  } catch (const std::exception& error) {
    engine::Log::error(std::string("Error in showing the ad: ") + error.what());
  }
  // No video to watch: say so, rather than let the button seem to do nothing.
  if (internetError) internetError->setEnabled(true);
}

void SavesMenuManager::rewardVideoFinished() {
  if (currentReward == rewardType::bonusKit)
    activateBonusKit();
  else
    activateCreativeMode();
}

void SavesMenuManager::activateBonusKit() {
  // Only noted for now; createNPlay() puts the kit into the world once that world exists. The
  // button is disabled so the reward is not asked for twice.
  hasBonusKit = true;
  if (bonusKitToggle) bonusKitToggle->interactable = false;
  setShown(bonusKitToggleCheck, true);
}

void SavesMenuManager::activateCreativeMode() {
  creativeMode = true;
  if (creativeModeToggle) creativeModeToggle->interactable = false;
  setShown(creativeModeToggleCheck, true);
}

void SavesMenuManager::askToDelete(const std::string& name) {
  pendingDelete_ = name;
  // With no dialog to ask in, the world is deleted at once.
  if (!deleteConfirm) return confirmDelete();
  if (deleteConfirmText) deleteConfirmText->text = "Delete the world " + shown(name) + "? It cannot be brought back.";
  setShown(deleteConfirm, true);
}

void SavesMenuManager::confirmDelete() {
  setShown(deleteConfirm, false);
  if (!SerializationManager::Delete(pendingDelete_))
    showListMessage("The world " + shown(pendingDelete_) + " could not be deleted.");
  // Cleared only after the message has used the name. The list is rebuilt after a failure too, so
  // it shows what is really on disk.
  pendingDelete_.clear();
  loadSavesUI();
}

void SavesMenuManager::cancelDelete() {
  pendingDelete_.clear();
  setShown(deleteConfirm, false);
}

void SavesMenuManager::showListMessage(const std::string& text) {
  if (!listMessage) return;
  listMessage->text = text;
  setShown(listMessage, true);
}
