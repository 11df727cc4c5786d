/*
 * Switches the inventory screen between its three tabs. Each tab button stores its mode and calls
 * switchMode, which turns all the tabs off and then the chosen one on, so it need not know which
 * was open before. Opening either recipe tab also has craftingUI recolour its counts, as the
 * backpack may have changed since they were last drawn.
 */
#include "game/inventory/inventory_tab_script.h"

#include "game/common/scene_instance.h"
#include "game/inventory/crafting_ui.h"

engine::Ref<InventoryTabScript> InventoryTabScript::instance;

void InventoryTabScript::awake() {
  claimInstance(instance, this);
  craftUI = get<craftingUI>();
}

// Mode is not applied here: the canvases keep the state they have until switchMode runs.
void InventoryTabScript::start() {
  if (inventoryBtn) inventoryBtn->onClick.add(lifetime(), [this] { inventoryMode(); });
  if (craftingBtn) craftingBtn->onClick.add(lifetime(), [this] { craftingMode(); });
  if (buildingBtn) buildingBtn->onClick.add(lifetime(), [this] { buildingMode(); });
}

void InventoryTabScript::inventoryMode() {
  Mode = InventoryTabMode::inventory;
  switchMode();
}

void InventoryTabScript::craftingMode() {
  Mode = InventoryTabMode::crafting;
  switchMode();
}

void InventoryTabScript::buildingMode() {
  Mode = InventoryTabMode::building;
  switchMode();
}

void InventoryTabScript::switchMode() {
  for (const auto& tab : {inventoryTab, craftingTab, buildingTab})
    if (tab) tab->setEnabled(false);
  for (const auto& img : {inventoryImg, craftingImg, buildingImg})
    if (img) img->color = inactiveColor;
  auto show = [this](const engine::Ref<engine::ui::Canvas>& tab, const engine::Ref<engine::ui::Image>& img) {
    if (tab) tab->setEnabled(true);
    if (img) img->color = activeColor;
  };
  switch (Mode) {
    case InventoryTabMode::inventory: show(inventoryTab, inventoryImg); break;
    case InventoryTabMode::crafting:
      show(craftingTab, craftingImg);
      if (craftUI) craftUI->UpdateUI();
      break;
    case InventoryTabMode::building:
      show(buildingTab, buildingImg);
      if (craftUI) craftUI->UpdateUI();
      break;
  }
}
