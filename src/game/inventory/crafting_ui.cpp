/*
 * Builds the two recipe grids once, then only recolours them. On awake each folder's recipes are
 * loaded and one slot per recipe is instantiated under its grid; on start the slots get their
 * ingredient entries, title and result icon. Later calls to UpdateUI ask each recipe again whether
 * it can be crafted and change colours and marks, leaving the entries in place. The recipe pointer
 * stored on a slot links these stages.
 */
#include "game/inventory/crafting_ui.h"

#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/scene_instance.h"
#include "game/inventory/craftable_mark.h"
#include "game/inventory/crafting_recipe.h"
#include "game/inventory/crafting_slot_script.h"
#include "game/items/item.h"

engine::Ref<craftingUI> craftingUI::instance;

namespace {

Color countColour(bool ok) { return ok ? Color::green() : Color::red(); }

engine::ui::Text* countLabel(engine::Object& entry) {
  return entry.childCount() > 1 ? entry.child(1)->get<engine::ui::Text>() : nullptr;
}

}  // namespace

void craftingUI::awake() {
  claimInstance(instance, this);
  if (buildingGrid) fillGrid(*buildingGrid, structuresFolder);
  if (craftingGrid) fillGrid(*craftingGrid, itemsFolder);
}

std::vector<std::shared_ptr<CraftingRecipe>> craftingUI::loadRecipes(const std::string& folder) {
  auto& catalogue = engine::AssetCatalogue::get();
  std::vector<std::shared_ptr<CraftingRecipe>> out;
  // The try sits inside the loop, so a recipe that raises DataError costs only itself and the rest
  // of the folder still loads.
  for (const std::string& path : engine::AssetCatalogue::assetPathsIn(folder)) {
    try {
      out.push_back(catalogue.load<CraftingRecipe>(path));
    } catch (const engine::DataError& e) {
      engine::Log::error("Crafting recipe " + path + " left out: " + e.what());
    }
  }
  return out;
}

void craftingUI::fillGrid(engine::Object& grid, const std::string& folder) {
  auto recipes = loadRecipes(folder);
  engine::Object& slotTemplateObject = engine::AssetCatalogue::get().templateAt(slotTemplate);
  for (const auto& recipe : recipes) {
    engine::Object* made = engine::instantiate(slotTemplateObject, &grid);
    if (auto* slot = made->get<craftingSlotScript>()) slot->recipe = recipe;
  }
  // The grid grows with its rows: seven recipes at a slotHeight of 200 make it 1400 high.
  if (auto* rect = grid.get<engine::ui::RectTransform>())
    rect->sizeDelta = {0, slotHeight * static_cast<float>(recipes.size())};
}

std::vector<craftingSlotScript*> craftingUI::slots() const {
  std::vector<craftingSlotScript*> out;
  // Slots without a recipe are skipped here, which is why showRecipe and UpdateUI dereference the
  // recipe unchecked.
  for (const auto& grid : {craftingGrid, buildingGrid})
    if (grid)
      for (engine::Object* child : grid->children())
        if (auto* slot = child->get<craftingSlotScript>(); slot && slot->recipe) out.push_back(slot);
  return out;
}

void craftingUI::start() {
  for (craftingSlotScript* slot : slots()) showRecipe(*slot);
}

// Appends entries without removing earlier ones, so it must run once per slot; a second call would
// list every ingredient twice.
void craftingUI::showRecipe(craftingSlotScript& slot) {
  const CraftingRecipe& recipe = *slot.recipe;
  engine::Object& self = slot.object();
  bool ok = recipe.canCraft();
  if (panel && self.childCount() > 0)
    for (std::size_t i = 0; i < recipe.requiredItems.size(); ++i) {
      engine::Object* entry = engine::instantiate(*panel, self.child(0));
      if (auto* icon = entry->childCount() > 0 ? entry->child(0)->get<engine::ui::Image>() : nullptr)
        icon->sprite = recipe.requiredItems[i]->icon;
      if (auto* count = countLabel(*entry)) {
        count->text = std::to_string(recipe.reqItemsAmount[i]);
        // The colour answers for the whole recipe: one missing ingredient turns all its counts
        // red.
        count->color = countColour(ok);
      }
      if (auto* name = entry->childCount() > 2 ? entry->child(2)->get<engine::ui::Text>() : nullptr)
        name->text = recipe.requiredItems[i]->title;
    }
  if (auto* mark = self.get<craftableMark>()) mark->show(ok);
  if (self.childCount() > 1)
    if (auto* title = self.child(1)->get<engine::ui::Text>()) title->text = recipe.resultItem->title;
  if (self.childCount() > 2)
    if (auto* result = self.child(2)->get<engine::ui::Image>()) result->sprite = recipe.resultItem->icon;
}

void craftingUI::UpdateUI() {
  for (craftingSlotScript* slot : slots()) {
    bool ok = slot->recipe->canCraft();
    engine::Object& self = slot->object();
    if (auto* mark = self.get<craftableMark>()) mark->show(ok);
    if (self.childCount() == 0) continue;
    engine::Object& entries = *self.child(0);
    // Bounded by the entries as well as the ingredients, because showRecipe adds no entries when
    // there is no panel.
    for (std::size_t i = 0; i < slot->recipe->requiredItems.size() && static_cast<int>(i) < entries.childCount(); ++i)
      if (auto* count = countLabel(*entries.child(static_cast<int>(i)))) count->color = countColour(ok);
  }
}
