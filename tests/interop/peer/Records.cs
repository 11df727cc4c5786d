// The save records as the game declares them; the library name written into
// files is this assembly's: "Ashgrove, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null".
using System;
using System.Collections.Generic;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable] public struct Vec3 {
  public float x, y, z;
  public Vec3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
}

[Serializable] public struct Quat {
  public float x, y, z, w;
}

[Serializable] public class itemData {
  public string id;
  public string title;
  public string type;
}

[Serializable] public class FirearmItemData : itemData {
  public MagItemData magItem;
  public itemData[] attachedAttachments;
}

[Serializable] public class MagItemData : itemData {
  public int currentAmmo;
}

[Serializable] public class StructureData {
  public itemData buildItem;
  public Vec3 position;
  public Vec3 rotation;
  public int health;
  public List<int> occupiedConnectionPoints = new List<int>();
}

[Serializable] public class StorageStructureData : StructureData {
  public List<itemData> storedItems;
}

[Serializable] public class SpawnerStructureData : StructureData {
  public bool takenByPlayer;
}

[Serializable] public class VehicleData {
  public string title;
  public Vec3 position;
  public Vec3 rotation;
  public int health;
}

[Serializable] public class VehicleSpawnData {
  public bool canSpawn;
  public Vec3 position;
}

[Serializable] public class SaveData {
  public string saveName;
  public Vec3 playerPosition = new Vec3(-999, -999, -999);
  public Vec3 playerRotation = new Vec3(0, 0, 0);
  public int health = 100;
  public int hunger = 100;
  public int thirst = 100;
  public int infection = 100;
  public List<itemData> inventoryItems;
  public itemData[] hotbarItems;
  public itemData equippedItem;
  public itemData[] equipment;
  public bool creativeMode;
  public float timeOfDay;
  public List<StructureData> builtStructures;
  public List<VehicleData> allVehicles;
  public List<VehicleSpawnData> allVehicleSpawns;
}
