// The world both sides build and check: every record class, shared records,
// null entries, non-ASCII text and the never-placed position. The C++ twin is
// tests/interop/rich_world.cpp; the two must stay value for value the same.
using System.Collections.Generic;

public static class RichWorld {
  public const int CrateSize = 600;

  static itemData Item(string id, string title, string type) {
    return new itemData { id = id, title = title, type = type };
  }

  static MagItemData Mag(string id, int ammo) {
    return new MagItemData { id = id, title = "STANAG", type = "MagazineItem", currentAmmo = ammo };
  }

  public static SaveData Build() {
    var mag = Mag("STANAG.ID:17.Time:Wednesday, 23 December 2026.07:56:12", 30);
    var spareMag = Mag("STANAG.ID:18.Time:Wednesday, 23 December 2026.07:57:40", 0);
    var rifle = new FirearmItemData {
      id = "M4.ID:9", title = "M4", type = "FirearmItem", magItem = mag,
      attachedAttachments = new itemData[] { Item("Red Dot.ID:5", "Red Dot", "AttachmentItem"), null, null },
    };
    var pistol = new FirearmItemData {
      id = "Glock.ID:11", title = "Glock", type = "FirearmItem", attachedAttachments = new itemData[3],
    };

    var world = new SaveData {
      saveName = "Ödland – 灰の森 🌲",
      playerRotation = new Vec3(-0.0f, 271.25f, 1e-40f),
      health = 73,
      hunger = 0,
      thirst = -1,
      infection = int.MaxValue,
      inventoryItems = new List<itemData> {
        Item("Bandage.ID:-4242", "Bandage", "ConsumableItem"), mag, null, pistol, spareMag,
      },
      hotbarItems = new itemData[] { rifle, null },
      equippedItem = rifle,
      equipment = new itemData[] {
        Item("Ёлка.ID:3", "Ёлка Beanie ☃", "HatItemScript"), null, null,
        Item(null, "Cargo Pants", "ClothingItem"), Item("Pack.ID:4", "Hiking Backpack", "BackpackItem"),
      },
      creativeMode = true,
      timeOfDay = 13.75f,
      builtStructures = new List<StructureData>(),
      allVehicles = new List<VehicleData> {
        new VehicleData { title = "Pickup Truck", position = new Vec3(12.5f, 1.0f, -40.0f), rotation = new Vec3(0, 45, 0), health = 850 },
        new VehicleData { title = null, position = new Vec3(-999, -999, -999), health = 0 },
        new VehicleData { title = "Квадроцикл «Ш»", position = new Vec3(359.9f, 0, -180), rotation = new Vec3(float.MaxValue, float.MinValue, float.Epsilon), health = -20 },
      },
      allVehicleSpawns = new List<VehicleSpawnData> {
        new VehicleSpawnData { canSpawn = true, position = new Vec3(100, 2, -50) },
        new VehicleSpawnData { canSpawn = false, position = new Vec3(-999, -999, -999) },
      },
    };

    var foundation = new StructureData {
      buildItem = Item("Wood Foundation.ID:100", "Wood Foundation", "BuildItem"),
      position = new Vec3(10.5f, 0, -3.25f), rotation = new Vec3(0, 90, 0), health = 500,
    };
    foundation.occupiedConnectionPoints.AddRange(new[] { 0, 3, 7 });
    var box = new StorageStructureData {
      buildItem = Item("Storage Box.ID:101", "Storage Box", "BuildItem"),
      position = new Vec3(11, 0.5f, -3), health = 120,
      storedItems = new List<itemData> { Item("Nails.ID:7", "Nails", "Item"), spareMag, null, Item("Beans.ID:8", "Tinned Beans", "ConsumableItem") },
    };
    var emptyBox = new StorageStructureData {
      buildItem = Item("Storage Box.ID:102", "Storage Box", "BuildItem"), position = new Vec3(12, 0.5f, -3), health = 1,
    };
    var crate = new StorageStructureData {
      buildItem = Item("Crate.ID:103", "Crate", "BuildItem"), position = new Vec3(13, 0.5f, -3), health = 60,
      storedItems = new List<itemData>(), occupiedConnectionPoints = null,
    };
    for (int i = 0; i < CrateSize; i++) crate.storedItems.Add(Item("Rock.ID:" + i, "Rock", "Item"));
    var bed = new SpawnerStructureData {
      buildItem = Item("Bed.ID:104", "Bed", "BuildItem"), position = new Vec3(10, 0.25f, -2), rotation = new Vec3(0, 180, 0),
      health = 80, takenByPlayer = true,
    };
    bed.occupiedConnectionPoints.Add(1);
    var wall = new StructureData {
      buildItem = Item("Стена.ID:105", "Стена", "BuildItem"), position = new Vec3(10.5f, 1.5f, -1.25f), health = 250,
    };
    world.builtStructures.AddRange(new StructureData[] { foundation, box, emptyBox, crate, bed, wall });
    return world;
  }
}
