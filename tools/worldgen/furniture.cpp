/*
 * Builds box-made furniture as scene nodes from a table keyed by piece name. Each entry pairs a
 * footprint with a function that adds the boxes, and the shared helpers cover shapes that recur,
 * such as legs, chairs, beds, shelves and cabinets. A lookup by name feeds both the size query and
 * the node builder, so the space a caller reserves and the collider it gets come from the same
 * numbers. Boxes name their materials by string, and a separate function writes the colours for a
 * set of those names.
 */
#include "furniture.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace worldgen {

namespace {

// Builds a piece's parts; x runs along the wall, z from the wall (-depth / 2) into the room, y up.
class Parts {
 public:
  explicit Parts(Json& list) : list_(list) {}
  // A box by its lower corner's height: centred on x and z, from y to y + sy.
  void add(const char* name, double x, double y, double z, double sx, double sy, double sz, const char* material) {
    // box() takes the middle of the box, so half the height is added here; pieces can then stack
    // parts by passing the top of one as the y of the next.
    list_.push_back(box(name, x, y + sy / 2, z, sx, sy, sz, material, false));
  }

 private:
  // Held by reference: the list must outlive this object, and parts land directly in the node
  // being built.
  Json& list_;
};

// The size is handed back to build, so parts measured from it follow a change of footprint. Many
// parts use fixed numbers instead and have to be adjusted by hand.
struct Piece {
  Footprint size;
  std::function<void(Parts&, const Footprint&)> build;
};

// The inset runs from the footprint's edge to the leg's centre. Legs are 0.06 square, so an inset
// of 0.03 sets their outer faces flush with the edge, and 0.06 leaves a margin of 0.03.
void legs(Parts& p, const Footprint& f, double height, double inset, const char* material) {
  for (double sx : {-1.0, 1.0})
    for (double sz : {-1.0, 1.0})
      p.add("Leg", sx * (f.width / 2 - inset), 0, sz * (f.depth / 2 - inset), 0.06, height, 0.06, material);
}

// The height is that of the finished surface: at 0.75 the top fills 0.70 to 0.75 and the legs stop
// at its underside.
void table(Parts& p, double width, double depth, double height, const char* material) {
  Footprint top{width, depth, height};
  p.add("Top", 0, height - 0.05, 0, width, 0.05, depth, material);
  legs(p, top, height - 0.05, 0.06, material);
}

// A chair with its back towards (backX, backZ), one of the four directions.
void chair(Parts& p, double x, double z, double backX, double backZ, const char* material) {
  p.add("Seat", x, 0, z, 0.42, 0.45, 0.42, material);
  // The back is thin along the axis it faces and 0.42 wide along the other. Exactly one of backX
  // and backZ must be non-zero, since a diagonal would shrink both sides to 0.05 and leave a post.
  p.add("ChairBack", x + backX * 0.19, 0.45, z + backZ * 0.19, backX != 0 ? 0.05 : 0.42, 0.5, backZ != 0 ? 0.05 : 0.42, material);
}

// The bed lies lengthwise along the wall with its head at -x. Layers stack from the frame's top at
// 0.3 to the mattress top at 0.46, where blanket and pillow rest. On a 2.0 m bed the blanket
// covers x from -0.4 to 0.8 and the pillow -0.9 to -0.54, so they do not overlap.
void bed(Parts& p, const Footprint& f, const char* frame, const char* blanket) {
  p.add("Frame", 0, 0, 0, f.width, 0.3, f.depth, frame);
  p.add("Appliance", 0, 0.3, 0, f.width - 0.08, 0.16, f.depth - 0.06, "Appliance");
  p.add("Blanket", 0.2, 0.46, 0, f.width * 0.6, 0.05, f.depth - 0.02, blanket);
  p.add("Pillow", -f.width / 2 + 0.28, 0.46, 0, 0.36, 0.1, f.depth * 0.6, "Appliance");
  p.add("Headboard", -f.width / 2 + 0.03, 0, 0, 0.06, f.height, f.depth, frame);
}

// Boards are spread evenly from 0.08 up to 0.04 below the top. With a height of 1.8 and four
// boards they start at 0.08, 0.64, 1.2 and 1.76. The spacing divides by boards - 1, so at least
// two are needed.
void shelves(Parts& p, const Footprint& f, int boards, const char* frame, const char* board) {
  for (double sx : {-1.0, 1.0}) p.add("Side", sx * (f.width / 2 - 0.02), 0, 0, 0.04, f.height, f.depth, frame);
  p.add("Back", 0, 0, -f.depth / 2 + 0.01, f.width, f.height, 0.02, frame);
  for (int i = 0; i < boards; ++i)
    p.add("Board", 0, 0.08 + (f.height - 0.12) * i / (boards - 1), 0, f.width - 0.08, 0.03, f.depth - 0.02, board);
}

// Goods on a shelf's boards: two rows of packs in the shop's colours on each.
void goods(Parts& p, const Footprint& f, int boards, const std::vector<const char*>& colours) {
  // The topmost board stays empty, as packs on it would rise above the frame. Footprint and board
  // count must match those given to shelves(), because the heights are worked out again here, plus
  // 0.03 for the board's thickness.
  for (int i = 0; i + 1 < boards; ++i) {
    double y = 0.08 + (f.height - 0.12) * i / (boards - 1) + 0.03;
    // One pack goes in each half of the board: at a width of 1.2 they sit at x = -0.3 and 0.3,
    // each 0.48 wide. The colour index moves on by one per board, so the colours shift diagonally.
    // The list must not be empty, since its size is the divisor.
    for (int k = 0; k < 2; ++k)
      p.add("Goods", (k - 0.5) * f.width / 2, y, 0, f.width / 2 - 0.12, 0.22, f.depth * 0.6,
            colours[static_cast<std::size_t>(i + k) % colours.size()]);
  }
}

// The body stops 0.04 short of the footprint's front, and the 0.02 thick doors sit against it
// within that gap. Pieces wider than 0.7 get two doors.
void cabinet(Parts& p, const Footprint& f, const char* body, const char* door) {
  p.add("Body", 0, 0, -0.02, f.width, f.height, f.depth - 0.04, body);
  int doors = f.width > 0.7 ? 2 : 1;
  for (int i = 0; i < doors; ++i) {
    double w = f.width / doors, x = -f.width / 2 + w * (i + 0.5);
    p.add("Door", x, 0.04, f.depth / 2 - 0.03, w - 0.04, f.height - 0.08, 0.02, door);
    // Only tall cabinets get handles. With two doors the handles meet near the middle: a width of
    // 1.0 gives doors centred at -0.25 and 0.25 and handles at -0.08 and 0.08.
    if (f.height > 1.5)
      p.add("Handle", x + (doors == 2 ? (i == 0 ? 1 : -1) * (w / 2 - 0.08) : w / 2 - 0.1), f.height * 0.5, f.depth / 2 - 0.01,
            0.03, 0.14, 0.03, "Steel");
  }
}

// The table is built on the first call and kept until the program ends, so references into it stay
// valid. Sizes are in the order width, depth, height.
const std::map<std::string, Piece>& pieces() {
  static const std::map<std::string, Piece> all{
      {"Counter", {{1.2, 0.6, 0.92}, [](Parts& p, const Footprint& f) {
         p.add("Base", 0, 0, -0.02, f.width, 0.86, f.depth - 0.04, "Appliance");
         p.add("Worktop", 0, 0.86, 0, f.width, 0.06, f.depth, "Worktop");
         for (double x : {-0.3, 0.3}) p.add("Door", x, 0.08, f.depth / 2 - 0.03, 0.56, 0.7, 0.02, "WoodLight");
       }}},
      {"Sink", {{1.0, 0.6, 0.92}, [](Parts& p, const Footprint& f) {
         p.add("Base", 0, 0, -0.02, f.width, 0.86, f.depth - 0.04, "Appliance");
         p.add("Worktop", 0, 0.86, 0, f.width, 0.06, f.depth, "Worktop");
         // The basin spans 0.9 to 0.93 and the worktop ends at 0.92, so only the top 0.01 shows;
         // any lower and it would vanish inside the worktop.
         p.add("Basin", 0, 0.9, 0.02, 0.55, 0.03, 0.4, "Steel");
         p.add("Tap", 0, 0.92, -f.depth / 2 + 0.08, 0.04, 0.25, 0.04, "Steel");
       }}},
      {"Stove", {{0.6, 0.6, 0.92}, [](Parts& p, const Footprint& f) {
         p.add("Body", 0, 0, 0, f.width, 0.9, f.depth, "Appliance");
         p.add("Hob", 0, 0.9, 0, f.width - 0.04, 0.02, f.depth - 0.04, "Screen");
         p.add("OvenDoor", 0, 0.15, f.depth / 2, f.width - 0.1, 0.5, 0.02, "Screen");
       }}},
      {"Fridge", {{0.7, 0.65, 1.8}, [](Parts& p, const Footprint& f) {
         p.add("Body", 0, 0, 0, f.width, f.height, f.depth, "Appliance");
         p.add("Seam", 0, 1.15, f.depth / 2, f.width, 0.02, 0.01, "Steel");
         p.add("Handle", f.width / 2 - 0.08, 0.75, f.depth / 2 + 0.02, 0.03, 0.35, 0.03, "Steel");
       }}},
      {"Table", {{2.3, 0.8, 0.9}, [](Parts& p, const Footprint& f) {
         // The tabletop takes 1.3 of the 2.3 footprint width; the rest is for the chairs at both
         // ends.
         table(p, 1.3, f.depth, 0.75, "Wood");
         chair(p, -0.95, 0, -1, 0, "WoodDark");
         chair(p, 0.95, 0, 1, 0, "WoodDark");
       }}},
      {"Desk", {{1.4, 1.0, 0.95}, [](Parts& p, const Footprint& f) {
         // The top is pushed back to the wall, covering z from -0.5 to 0.2. The chair's seat
         // starts at 0.07, so it is partly tucked under, in line with the screen and clear of the
         // drawers.
         p.add("Top", 0, 0.7, -0.15, f.width, 0.05, 0.7, "WoodLight");
         p.add("Drawers", -f.width / 2 + 0.22, 0, -0.15, 0.42, 0.7, 0.66, "WoodLight");
         p.add("Leg", f.width / 2 - 0.04, 0, -0.15, 0.05, 0.7, 0.66, "WoodLight");
         p.add("Screen", 0.15, 0.75, -0.38, 0.5, 0.32, 0.04, "Screen");
         chair(p, 0.15, 0.28, 0, 1, "Locker");
       }}},
      {"SchoolDesk", {{0.8, 0.9, 0.95}, [](Parts& p, const Footprint&) {
         p.add("Top", 0, 0.68, -0.15, 0.75, 0.04, 0.5, "WoodLight");
         p.add("Frame", 0, 0, -0.15, 0.7, 0.68, 0.04, "Steel");
         chair(p, 0, 0.22, 0, 1, "Fabric");
       }}},
      {"Bed", {{2.0, 1.0, 0.9}, [](Parts& p, const Footprint& f) { bed(p, f, "Wood", "Blanket"); }}},
      {"HospitalBed", {{2.0, 0.95, 0.9}, [](Parts& p, const Footprint& f) { bed(p, f, "Steel", "WardBlanket"); }}},
      {"Bunk", {{2.0, 0.9, 1.7}, [](Parts& p, const Footprint& f) {
         // The value is the offset of each berth: the frames start at 0.2 and 1.15. The corner
         // legs run the full height past both.
         for (double y : {0.0, 0.95}) {
           p.add("Frame", 0, y + 0.2, 0, f.width, 0.1, f.depth, "ArmyGreen");
           p.add("Appliance", 0, y + 0.3, 0, f.width - 0.08, 0.14, f.depth - 0.06, "Appliance");
           p.add("Blanket", 0.2, y + 0.44, 0, f.width * 0.6, 0.04, f.depth - 0.02, "ArmyGreen");
         }
         legs(p, f, f.height, 0.03, "Steel");
       }}},
      {"Wardrobe", {{1.0, 0.6, 2.0}, [](Parts& p, const Footprint& f) { cabinet(p, f, "WoodDark", "Wood"); }}},
      {"Cupboard", {{0.9, 0.45, 1.0}, [](Parts& p, const Footprint& f) { cabinet(p, f, "WoodDark", "WoodLight"); }}},
      {"Nightstand", {{0.5, 0.4, 0.55}, [](Parts& p, const Footprint& f) {
         cabinet(p, f, "WoodDark", "Wood");
         // The lamp stands on top of the footprint's height, so it reaches above the collider.
         p.add("Lamp", 0, f.height, 0, 0.18, 0.3, 0.18, "Hay");
       }}},
      {"Shelf", {{1.2, 0.4, 1.8}, [](Parts& p, const Footprint& f) {
         shelves(p, f, 4, "WoodDark", "Wood");
         goods(p, f, 4, {"Fabric", "Blanket", "WoodLight", "Fabric"});
       }}},
      {"ShopShelf", {{1.4, 0.5, 1.7}, [](Parts& p, const Footprint& f) {
         shelves(p, f, 4, "Steel", "Steel");
         goods(p, f, 4, {"SignShop", "Steel", "Blanket", "GasRed", "Steel"});
       }}},
      {"MedicineCabinet", {{1.0, 0.4, 1.9}, [](Parts& p, const Footprint& f) {
         shelves(p, f, 5, "Appliance", "Appliance");
         goods(p, f, 5, {"Appliance", "SignClinic", "WardBlanket"});
         p.add("Cross", 0, f.height + 0.02, -f.depth / 2 + 0.1, 0.3, 0.3, 0.04, "SignClinic");
       }}},
      {"Rack", {{2.0, 0.6, 2.2}, [](Parts& p, const Footprint& f) {
         legs(p, f, f.height, 0.03, "RackBlue");
         // The boards start at 0.1, 1.05 and 2.0 and are 0.04 thick. The boxes below use the first
         // two tops, 0.14 and 1.09, as fixed heights, so they must move with the spacing.
         for (int i = 0; i < 3; ++i) p.add("Board", 0, 0.1 + i * 0.95, 0, f.width, 0.04, f.depth, "RackOrange");
         p.add("Box", -0.4, 0.14, 0, 0.8, 0.45, 0.45, "Wood");
         p.add("Box", 0.3, 1.09, 0, 0.9, 0.4, 0.45, "WoodLight");
       }}},
      {"GunRack", {{1.5, 0.35, 1.7}, [](Parts& p, const Footprint& f) {
         p.add("Back", 0, 0.2, -f.depth / 2 + 0.02, f.width, f.height - 0.2, 0.04, "WoodDark");
         p.add("Rest", 0, 0.25, 0, f.width, 0.08, f.depth, "WoodDark");
         for (int i = 0; i < 3; ++i) {
           // Spaces three guns evenly, 0.3 in from each end: -0.45, 0 and 0.45 at a width of 1.5.
           // Each stock starts at 0.33, the top of the rest, and its barrel starts where the stock
           // ends.
           double x = -f.width / 2 + 0.3 + i * (f.width - 0.6) / 2;
           p.add("Stock", x, 0.33, -0.02, 0.07, 0.3, 0.12, "Wood");
           p.add("Barrel", x, 0.63, -0.06, 0.04, 0.95, 0.05, "Screen");
         }
       }}},
      {"Locker", {{0.5, 0.5, 1.9}, [](Parts& p, const Footprint& f) {
         p.add("Body", 0, 0, 0, f.width, f.height, f.depth, "Locker");
         p.add("Vent", 0, 1.5, f.depth / 2, 0.3, 0.16, 0.01, "Screen");
         p.add("Handle", f.width / 2 - 0.08, 1.0, f.depth / 2 + 0.01, 0.03, 0.12, 0.02, "Steel");
       }}},
      {"Workbench", {{2.0, 0.8, 1.9}, [](Parts& p, const Footprint& f) {
         p.add("Top", 0, 0.82, 0, f.width, 0.08, f.depth, "WoodDark");
         legs(p, f, 0.82, 0.06, "WoodDark");
         p.add("Shelf", 0, 0.15, 0, f.width - 0.1, 0.04, f.depth - 0.1, "Wood");
         p.add("Vice", f.width / 2 - 0.25, 0.9, 0.2, 0.2, 0.15, 0.25, "Screen");
         // The pegboard ends at 1.9, which sets the footprint's height, so the collider also fills
         // the space above the worktop.
         p.add("Pegboard", 0, 1.1, -f.depth / 2 + 0.02, f.width, 0.8, 0.03, "WoodLight");
         for (double x : {-0.5, 0.3}) p.add("Tool", x, 1.3, -f.depth / 2 + 0.05, 0.05, 0.4, 0.03, "RackOrange");
       }}},
      {"ShopCounter", {{1.8, 0.7, 1.2}, [](Parts& p, const Footprint& f) {
         p.add("Base", 0, 0, 0, f.width, 0.95, f.depth, "Appliance");
         p.add("Top", 0, 0.95, 0, f.width + 0.05, 0.05, f.depth + 0.05, "Worktop");
         p.add("Till", 0.4, 1.0, 0, 0.4, 0.2, 0.35, "Screen");
       }}},
      {"Sofa", {{2.0, 0.9, 0.85}, [](Parts& p, const Footprint& f) {
         p.add("Base", 0, 0, 0.05, f.width - 0.3, 0.42, f.depth - 0.1, "Fabric");
         p.add("Back", 0, 0, -f.depth / 2 + 0.12, f.width, f.height, 0.24, "Fabric");
         for (double sx : {-1.0, 1.0}) p.add("Arm", sx * (f.width / 2 - 0.12), 0, 0.05, 0.24, 0.62, f.depth - 0.1, "Fabric");
         for (double x : {-0.42, 0.42}) p.add("Cushion", x, 0.42, 0.08, 0.8, 0.1, f.depth - 0.3, "Blanket");
       }}},
      {"TvStand", {{1.4, 0.45, 1.15}, [](Parts& p, const Footprint& f) {
         p.add("Stand", 0, 0, 0, f.width, 0.5, f.depth, "WoodDark");
         p.add("Tv", 0, 0.5, -0.05, 1.1, 0.65, 0.06, "Screen");
       }}},
      {"Bathtub", {{1.7, 0.75, 0.55}, [](Parts& p, const Footprint& f) {
         p.add("Tub", 0, 0, 0, f.width, f.height, f.depth, "Appliance");
         // The tub is a solid box, so the water is a thin sheet laid on its top, 0.08 in from each
         // edge.
         p.add("Water", 0, f.height, 0, f.width - 0.16, 0.01, f.depth - 0.16, "Mirror");
         p.add("Tap", f.width / 2 - 0.1, f.height, -f.depth / 2 + 0.08, 0.05, 0.2, 0.05, "Steel");
       }}},
      {"Toilet", {{0.5, 0.7, 0.85}, [](Parts& p, const Footprint& f) {
         p.add("Bowl", 0, 0, 0.08, 0.4, 0.42, 0.5, "Appliance");
         p.add("Seat", 0, 0.42, 0.08, 0.42, 0.04, 0.5, "Appliance");
         p.add("Tank", 0, 0.4, -f.depth / 2 + 0.1, f.width, 0.45, 0.2, "Appliance");
       }}},
      {"Basin", {{0.6, 0.45, 1.6}, [](Parts& p, const Footprint& f) {
         p.add("Pedestal", 0, 0, -0.05, 0.18, 0.75, 0.18, "Appliance");
         p.add("Bowl", 0, 0.75, 0, f.width, 0.12, f.depth, "Appliance");
         p.add("Mirror", 0, 1.05, -f.depth / 2 + 0.01, 0.5, 0.55, 0.02, "Mirror");
       }}},
      {"Blackboard", {{2.4, 0.15, 2.1}, [](Parts& p, const Footprint& f) {
         // The frame starts at 0.85, yet the collider reaches down to the floor, so the space
         // beneath the board is blocked too.
         p.add("Frame", 0, 0.85, -f.depth / 2 + 0.03, f.width, 1.25, 0.05, "WoodDark");
         p.add("Board", 0, 0.9, -f.depth / 2 + 0.06, f.width - 0.1, 1.15, 0.02, "ArmyGreen");
         p.add("Ledge", 0, 0.85, 0, f.width - 0.1, 0.04, 0.1, "WoodDark");
       }}},
      {"Crates", {{1.3, 0.8, 1.3}, [](Parts& p, const Footprint&) {
         p.add("Wood", -0.3, 0, 0, 0.7, 0.65, 0.75, "Wood");
         p.add("Wood", 0.36, 0, 0.02, 0.55, 0.55, 0.6, "Wood");
         p.add("Wood", -0.25, 0.65, 0, 0.55, 0.6, 0.6, "WoodLight");
       }}},
      {"AmmoCrates", {{1.2, 0.6, 0.9}, [](Parts& p, const Footprint&) {
         for (double x : {-0.3, 0.3}) p.add("Wood", x, 0, 0, 0.55, 0.4, 0.55, "ArmyGreen");
         p.add("Wood", 0, 0.4, 0, 0.55, 0.4, 0.55, "ArmyGreen");
         // The crates' front face is at z = 0.275; centred at 0.28 and 0.01 thick, the stencil
         // lies just on it.
         p.add("Stencil", 0, 0.55, 0.28, 0.3, 0.08, 0.01, "SignGasStation");
       }}},
      {"HayBale", {{1.3, 0.9, 1.2}, [](Parts& p, const Footprint&) {
         p.add("Bale", 0, 0, 0, 1.25, 0.55, 0.85, "Hay");
         p.add("Bale", 0.1, 0.55, 0, 1.0, 0.55, 0.8, "Hay");
       }}},
  };
  return all;
}

// An unknown name throws rather than yielding an empty piece, so a misspelt name in a room's
// layout stops the run unless a caller catches it.
const Piece& pieceNamed(const std::string& name) {
  auto it = pieces().find(name);
  if (it == pieces().end()) throw std::runtime_error("no furniture called " + name);
  return it->second;
}

}  // namespace

// Gives the size without building any parts, so it can be used while placing pieces.
Footprint footprintOf(const std::string& piece) { return pieceNamed(piece).size; }

Json furnitureNode(const std::string& name) {
  const Piece& piece = pieceNamed(name);
  const Footprint& f = piece.size;
  Json n = node(name);
  // One collider covers the whole footprint. The node's origin is on the floor at the piece's
  // middle, hence the centre at half the height. The vector wants height second, unlike the
  // footprint: a fridge of 0.7, 0.65, 1.8 gives a size of 0.7, 1.8, 0.65 centred at y = 0.9.
  components(n).push_back({{"type", "BoxCollider"}, {"size", vec(f.width, f.height, f.depth)}, {"center", vec(0, f.height / 2, 0)}});
  Parts parts(children(n));
  piece.build(parts, f);
  return n;
}

// Adds one entry per colour, replacing one already stored under the same path. The names must
// match the strings used by the pieces exactly. SignShop, SignClinic, SignGasStation and GasRed,
// which some pieces use, are not among them.
void addFurnitureMaterials(std::map<std::string, Json>& files) {
  const std::vector<std::pair<std::string, std::string>> colours{
      {"Wood", "#9c6b3f"},       {"WoodDark", "#5e3d24"},   {"WoodLight", "#c9a77a"},   {"Appliance", "#f0eee8"},
      {"Worktop", "#46474c"},    {"Steel", "#b4b9be"},      {"Screen", "#15171a"},      {"Locker", "#66788a"},
      {"Blanket", "#3d6db5"},    {"WardBlanket", "#6fb9a2"}, {"Fabric", "#8a3c36"},     {"Mirror", "#a9d3e6"},
      {"RackBlue", "#2d5fa8"},   {"RackOrange", "#e07b24"}, {"ArmyGreen", "#55663a"},   {"Hay", "#dcbc55"}};
  for (const auto& [name, colour] : colours) files["World/Materials/" + name] = {{"type", "Material"}, {"color", colour}};
}

}  // namespace worldgen
