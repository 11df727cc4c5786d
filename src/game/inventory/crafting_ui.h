#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class CraftingRecipe;
class craftingSlotScript;

// The two recipe grids of the inventory screen, structures and items: one slot per recipe with its
// ingredients, their counts green when the recipe can be made and red when not, and the result's icon.
class craftingUI : public engine::Behaviour {
 public:
  static constexpr const char* structuresFolder = "CraftingRecipes/Structures";
  static constexpr const char* itemsFolder = "CraftingRecipes/Items";
  static constexpr const char* slotTemplate = "UI/CraftingSlot";
  static constexpr float slotHeight = 200;

  engine::Ref<engine::Object> panel;  // one ingredient entry: child 0 its icon, child 1 its count
  engine::Ref<engine::Object> craftingGrid;
  engine::Ref<engine::Object> buildingGrid;
  static engine::Ref<craftingUI> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("panel", &craftingUI::panel)
        .field("craftingGrid", &craftingUI::craftingGrid)
        .field("buildingGrid", &craftingUI::buildingGrid);
  }

  void awake() override;
  void start() override;

  // Recolours every slot's ingredient counts.
  void UpdateUI();

  // The recipes of a folder in catalogue order; a recipe the catalogue cannot read (an unknown item,
  // say) is logged with its own name and what it names, and left out.
  static std::vector<std::shared_ptr<CraftingRecipe>> loadRecipes(const std::string& folder);

 private:
  void fillGrid(engine::Object& grid, const std::string& folder);
  void showRecipe(craftingSlotScript& slot);
  std::vector<craftingSlotScript*> slots() const;
};
