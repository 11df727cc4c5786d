#include "places.h"

#include <cmath>
#include <string>

namespace worldgen {

namespace {

constexpr double degrees = 180 / 3.14159265358979;

BuildingPlan plan(const std::string& place, std::string name, std::string kind, double x, double z, double yaw, double w,
                  double d, std::string wall, std::string roof) {
  return buildingAt(Layout::place(place).centre, std::move(name), std::move(kind), x, z, yaw, w, d, std::move(wall),
                    std::move(roof));
}

// A prop standing on the ground at a place: `y` is its centre's height above the ground there.
Json prop(const Layout& layout, const std::string& name, P2 at, double y, double sx, double sy, double sz,
          const std::string& material, bool solid, double yaw = 0) {
  Json n = box(name, at.x, layout.groundAt(at.x, at.z) + y, at.z, sx, sy, sz, material, solid);
  if (yaw != 0) n["rotation"] = vec(0, yaw, 0);
  return n;
}

P2 offset(const std::string& place, double x, double z) {
  P2 c = Layout::place(place).centre;
  return {c.x + x, c.z + z};
}

// Two fields of crops south of the yard, in rows, with a fence along their far side.
Json farm(const Layout& layout) {
  Json n = node("Farm");
  int row = 0;
  for (double fx : {-28.0, 28.0}) {
    P2 field = offset("Hollow Farm", fx, -48);
    children(n).push_back(prop(layout, "Field", field, 0.03, 44, 0.1, 36, "Field", false));
    for (double rx = -19; rx <= 19; rx += 3.2)
      children(n).push_back(prop(layout, "Crops" + std::to_string(++row), {field.x + rx, field.z}, 0.35, 1, 0.6, 32, "Crops", false));
  }
  children(n).push_back(prop(layout, "FieldFence", offset("Hollow Farm", 0, -67), 0.55, 100, 0.9, 0.08, "Fence", true));
  return n;
}

// Tents around a fire on the lake shore, and what the campers left.
Json camp(const Layout& layout) {
  Json n = node("Camp");
  const std::string at = "Lakeside Camp";
  int tent = 0;
  for (double angle : {20.0, 100.0, 200.0, 290.0}) {
    double a = angle / degrees;
    P2 p = offset(at, std::sin(a) * 11, std::cos(a) * 11);
    Json t = node("Tent" + std::to_string(++tent));
    t["position"] = vec(p.x, layout.groundAt(p.x, p.z), p.z);
    t["rotation"] = vec(0, angle, 0);
    // an A-frame of two leaning sheets
    for (double side : {-1.0, 1.0}) {
      Json sheet = box("Sheet", side * 0.8, 0.85, 0, 0.08, 2.1, 3, tent % 2 ? "TentOrange" : "TentGreen", true);
      sheet["rotation"] = vec(0, 0, side * 38);
      children(t).push_back(std::move(sheet));
    }
    children(n).push_back(std::move(t));
  }
  P2 fire = offset(at, 0, 0);
  for (int i = 0; i < 6; ++i) {
    double a = i * 60 / degrees;
    children(n).push_back(prop(layout, "FireStone", {fire.x + std::sin(a) * 0.9, fire.z + std::cos(a) * 0.9}, 0.12, 0.4, 0.3, 0.4, "Rock", false));
  }
  children(n).push_back(prop(layout, "FireLog", fire, 0.15, 1.4, 0.25, 0.25, "Bark", false, 30));
  children(n).push_back(prop(layout, "FireLog", fire, 0.15, 1.4, 0.25, 0.25, "Bark", false, -40));
  children(n).push_back(prop(layout, "Table", offset(at, 6, -4), 0.75, 2.2, 0.1, 0.9, "Fence", true));
  Json loot = node("CampLoot");
  loot["tag"] = "lootzone";
  loot["position"] = vec(fire.x, layout.groundAt(fire.x, fire.z), fire.z);
  loot["scale"] = vec(16, 1, 16);
  components(loot).push_back({{"type", "LootZoneScript"}, {"zoneType", "World/LootZones/Camp"}, {"lootChance", 25}, {"lootDensity", 0.25}});
  children(n).push_back(std::move(loot));
  return n;
}

// Concrete blocks along the road, a boom across it, sandbag walls and the army's tents.
Json checkpoint(const Layout& layout) {
  Json n = node("CheckpointPost");
  const std::string at = "Checkpoint";
  for (double z : {-14.0, -7.0, 7.0, 14.0})
    for (double x : {-5.5, 5.5}) children(n).push_back(prop(layout, "Barrier", offset(at, x, z), 0.5, 0.8, 1, 3, "Concrete", true));
  children(n).push_back(prop(layout, "Boom", offset(at, 0, 0), 1.1, 8, 0.15, 0.15, "SignGasStation", false));
  for (double x : {-4.8, 4.8}) children(n).push_back(prop(layout, "BoomPost", offset(at, x, 0), 0.6, 0.3, 1.2, 0.3, "Metal", true));
  for (double z : {-24.0, 24.0})
    for (double x : {-16.0, 16.0})
      children(n).push_back(prop(layout, "Sandbags", offset(at, x, z), 0.55, 10, 1.1, 1.2, "Sandbag", true));
  int tent = 0;
  for (double z : {-26.0, 26.0}) {
    P2 p = offset(at, -28, z);
    children(n).push_back(prop(layout, "ArmyTent" + std::to_string(++tent), p, 1.4, 6, 2.8, 8, "ArmyGreen", true));
  }
  return n;
}

// A lattice mast on the top of the hill, its red light seen from the towns.
Json radioMast(const Layout& layout) {
  Json n = node("RadioMast");
  P2 c = offset("Radio Tower", 6, 6);
  double ground = layout.groundAt(c.x, c.z), height = 42;
  n["position"] = vec(c.x, ground, c.z);
  for (double x : {-1.6, 1.6})
    for (double z : {-1.6, 1.6}) children(n).push_back(box("Leg", x, height / 2, z, 0.3, height, 0.3, "Metal"));
  for (double y = 4; y < height; y += 4) {
    children(n).push_back(box("Brace", 0, y, -1.6, 3.5, 0.15, 0.15, "Metal", false));
    children(n).push_back(box("Brace", 0, y, 1.6, 3.5, 0.15, 0.15, "Metal", false));
    children(n).push_back(box("Brace", -1.6, y, 0, 0.15, 0.15, 3.5, "Metal", false));
    children(n).push_back(box("Brace", 1.6, y, 0, 0.15, 0.15, 3.5, "Metal", false));
  }
  Json light = box("Beacon", 0, height + 0.4, 0, 0.6, 0.6, 0.6, "Beacon", false);
  children(n).push_back(std::move(light));
  return n;
}

}  // namespace

std::vector<BuildingPlan> planPlaces() {
  std::vector<BuildingPlan> out;
  // the farm road comes in from the north to the yard between the house and the barn
  out.push_back(plan("Hollow Farm", "Farmhouse", "House", -18, 12, -90, 10, 8, "HouseCream", "RoofRed"));
  BuildingPlan barn = plan("Hollow Farm", "Barn", "Barn", 24, 0, 90, 20, 14, "BarnRed", "RoofGrey");
  barn.height = 6;
  barn.doorWidth = 4;
  barn.doorHeight = 4;
  out.push_back(barn);
  // a guard post on each side of the road, facing it
  out.push_back(plan("Checkpoint", "Checkpoint1", "Checkpoint", -17, 9, -90, 10, 8, "ArmyGreen", "RoofDark"));
  out.push_back(plan("Checkpoint", "Checkpoint2", "Checkpoint", 17, -9, 90, 10, 8, "ArmyGreen", "RoofDark"));
  out.push_back(plan("Radio Tower", "RadioHut", "Warehouse", -8, -7, 0, 10, 8, "Concrete", "RoofDark"));
  return out;
}

Json placeProps(const Layout& layout) {
  Json n = node("Places");
  // each group stands at its place, so the regions wake and sleep it with the ground around it
  auto at = [](Json group, const std::string& place) {
    P2 c = Layout::place(place).centre;
    group["position"] = vec(c.x, 0, c.z);
    for (Json& child : children(group)) {
      Json& p = child["position"];
      p = vec(p[0].get<double>() - c.x, p[1].get<double>(), p[2].get<double>() - c.z);
    }
    return group;
  };
  children(n) = Json::array({at(farm(layout), "Hollow Farm"), at(camp(layout), "Lakeside Camp"), at(checkpoint(layout), "Checkpoint"),
                             radioMast(layout)});
  return n;
}

}  // namespace worldgen
