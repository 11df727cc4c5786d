#include "towns.h"

#include <string>

#include "layout.h"

namespace worldgen {

namespace {

class Planner {
 public:
  explicit Planner(std::vector<BuildingPlan>& out) : out_(out) {}

  // A building `x`, `z` from the town's centre, its front (local -z) turned by `yaw` towards its street.
  BuildingPlan& add(P2 centre, std::string name, std::string kind, double x, double z, double yaw, double w, double d,
                    std::string wall, std::string roof) {
    out_.push_back(buildingAt(centre, std::move(name), std::move(kind), x, z, yaw, w, d, std::move(wall), std::move(roof)));
    return out_.back();
  }
  // A house numbered after all the others, in one of the town's colours.
  void house(P2 centre, double x, double z, double yaw) {
    static const char* walls[] = {"HouseCream", "HouseBlue", "HouseGreen"};
    static const char* roofs[] = {"RoofRed", "RoofGrey", "RoofGreen", "RoofRed"};
    int n = ++houses_;
    add(centre, "House" + std::to_string(n), "House", x, z, yaw, n % 2 ? 10 : 9, 8, walls[n % 3], roofs[n % 4]);
  }
  int houses_ = 9;  // Ashgrove's are numbered by hand

 private:
  std::vector<BuildingPlan>& out_;
};

// Along the two streets that cross at the centre.
void ashgrove(Planner& p) {
  const P2 c = Layout::place("Ashgrove").centre;
  // along the east-west street: the north side faces -z (yaw 0), the south side +z (yaw 180)
  p.add(c, "House1", "House", -78, 17, 0, 10, 8, "HouseCream", "RoofRed");
  p.add(c, "House2", "House", -52, 17, 0, 9, 8, "HouseBlue", "RoofGrey");
  p.add(c, "Shop", "Shop", 34, 18, 0, 14, 10, "ShopWhite", "RoofGrey");
  p.add(c, "Clinic", "Clinic", 66, 18, 0, 14, 10, "ClinicWhite", "RoofGreen");
  p.add(c, "House3", "House", -78, -17, 180, 10, 8, "HouseGreen", "RoofGrey");
  p.add(c, "House4", "House", -52, -17, 180, 9, 8, "HouseCream", "RoofRed");
  p.add(c, "PoliceStation", "Police", 36, -19, 180, 14, 11, "PoliceBlue", "RoofDark");
  p.add(c, "GasStation", "GasStation", 74, -20, 180, 10, 8, "GasRed", "RoofDark");
  // along the north-south street: the east side faces -x (yaw 90), the west side +x (yaw -90)
  p.add(c, "House5", "House", 17, 52, 90, 10, 8, "HouseBlue", "RoofRed");
  p.add(c, "House6", "House", 17, 78, 90, 10, 8, "HouseGreen", "RoofGrey");
  p.add(c, "House7", "House", -17, 52, -90, 10, 8, "HouseCream", "RoofGreen");
  p.add(c, "House8", "House", -17, 78, -90, 9, 8, "HouseBlue", "RoofRed");
  p.add(c, "Warehouse", "Warehouse", 24, -62, 90, 22, 16, "WarehouseGrey", "RoofDark");
  p.add(c, "House9", "House", -17, -55, -90, 10, 8, "HouseGreen", "RoofRed");
}

// Both sides of the one street the north road makes through the village, the school the largest.
void millbrook(Planner& p) {
  const P2 c = Layout::place("Millbrook").centre;
  for (double z : {-70.0, -45.0}) p.house(c, -17, z, -90);
  p.add(c, "Shop2", "Shop", -19, -15, -90, 14, 10, "ShopWhite", "RoofGrey");
  p.add(c, "School", "School", -23, 25, -90, 24, 14, "SchoolBrick", "RoofDark");
  p.house(c, -17, 65, -90);
  p.add(c, "GasStation2", "GasStation", 20, -60, 90, 10, 8, "GasRed", "RoofDark");
  for (double z : {-25.0, 5.0, 35.0, 65.0}) p.house(c, 17, z, 90);
}

// Two rows of blocks between three streets across and four along; the main road is the middle street.
// Each block has a row of buildings on each of its streets across, the shops and the larger buildings
// on the main street.
void kingsford(Planner& p) {
  const P2 c = Layout::place("Kingsford").centre;
  const double columns[] = {-87, -53, -17, 17, 53, 87};
  for (double x : columns) p.house(c, x, -53, 0);
  const char* southOfMain[] = {"House", "Shop3", "House", "Shop4", "GasStation3", "House"};
  const char* northOfMain[] = {"House", "House", "PoliceStation2", "Clinic2", "Shop5", "House"};
  for (int i = 0; i < 6; ++i) {
    std::string s = southOfMain[i], n = northOfMain[i];
    if (s == "House") p.house(c, columns[i], -17, 180);
    else if (s.starts_with("Shop")) p.add(c, s, "Shop", columns[i], -19, 180, 14, 10, "ShopWhite", "RoofGrey");
    else p.add(c, s, "GasStation", columns[i], -20, 180, 10, 8, "GasRed", "RoofDark");
    if (n == "House") p.house(c, columns[i], 17, 0);
    else if (n.starts_with("Shop")) p.add(c, n, "Shop", columns[i], 18, 0, 14, 10, "ShopWhite", "RoofGrey");
    else if (n.starts_with("Police")) p.add(c, n, "Police", columns[i], 19, 0, 14, 11, "PoliceBlue", "RoofDark");
    else p.add(c, n, "Clinic", columns[i], 18, 0, 14, 10, "ClinicWhite", "RoofGreen");
  }
  for (double x : columns) p.house(c, x, 53, 180);
}

}  // namespace

std::vector<BuildingPlan> planTowns() {
  std::vector<BuildingPlan> all;
  Planner p(all);
  ashgrove(p);
  millbrook(p);
  kingsford(p);
  for (BuildingPlan& b : all)
    if (b.kind == "Warehouse") {
      b.height = 6;
      b.doorWidth = 4;
      b.doorHeight = 4;
    } else if (b.kind == "School") {
      b.height = 4;
      b.doorWidth = 3;
      b.doorHeight = 3;
    }
  return all;
}

}  // namespace worldgen
