// The .NET side of the save-file interoperability test and the benchmark:
//   write FILE           write the rich world with BinaryFormatter
//   check FILE           read FILE with BinaryFormatter and compare it with the rich world
//   time FILE [SECONDS]  time BinaryFormatter reading FILE and writing the graph it holds
// Exit 0 on success, 1 on a mismatch or a failure, 2 on bad usage.
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;

public static class Program {
  public static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "write") return Write(args[1]);
      if (args.Length == 2 && args[0] == "check") return Check(args[1]);
      if ((args.Length == 2 || args.Length == 3) && args[0] == "time")
        return Time(args[1], args.Length == 3 ? double.Parse(args[2], CultureInfo.InvariantCulture) : 2.0);
      Console.Error.WriteLine("usage: Ashgrove.exe write FILE | check FILE | time FILE [SECONDS]");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine("peer: " + e.Message);
      return 1;
    }
  }

  static int Write(string path) {
    using (var file = File.Create(path)) Formatter.Create().Serialize(file, RichWorld.Build());
    return 0;
  }

  static int Check(string path) {
    object world;
    using (var file = File.OpenRead(path)) world = Formatter.Create().Deserialize(file);
    GraphCompare.Check(RichWorld.Build(), world);
    Console.WriteLine("peer: " + path + " holds the rich world");
    return 0;
  }

  static int Time(string path, double seconds) {
    byte[] bytes = File.ReadAllBytes(path);
    object world = null;
    double load = Rate(bytes.Length, seconds, () => world = Formatter.Create().Deserialize(new MemoryStream(bytes)));
    var written = new MemoryStream();
    Formatter.Create().Serialize(written, world);
    double save = Rate(written.Length, seconds, () => Formatter.Create().Serialize(new MemoryStream(), world));
    Console.WriteLine("BinaryFormatter load: {0:F1} MiB/s ({1} bytes)", load, bytes.Length);
    Console.WriteLine("BinaryFormatter save: {0:F1} MiB/s ({1} bytes)", save, written.Length);
    return 0;
  }

  // Mean throughput over repetitions filling the given time, after one warm-up run.
  static double Rate(long bytes, double seconds, Action run) {
    run();
    var clock = Stopwatch.StartNew();
    int runs = 0;
    do {
      run();
      runs++;
    } while (clock.Elapsed.TotalSeconds < seconds);
    return bytes * (double)runs / clock.Elapsed.TotalSeconds / (1024 * 1024);
  }
}
