// The game's formatter: Vec3 and Quat go through surrogates, as they would on
// an engine whose vector types are not serialisable themselves.
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

public class Vec3_SS : ISerializationSurrogate {
  public void GetObjectData(object obj, SerializationInfo info, StreamingContext context) {
    var v = (Vec3)obj;
    info.AddValue("x", v.x);
    info.AddValue("y", v.y);
    info.AddValue("z", v.z);
  }

  public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector) {
    return new Vec3(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z"));
  }
}

public class Quat_SS : ISerializationSurrogate {
  public void GetObjectData(object obj, SerializationInfo info, StreamingContext context) {
    var q = (Quat)obj;
    info.AddValue("x", q.x);
    info.AddValue("y", q.y);
    info.AddValue("z", q.z);
    info.AddValue("w", q.w);
  }

  public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector) {
    return new Quat { x = info.GetSingle("x"), y = info.GetSingle("y"), z = info.GetSingle("z"), w = info.GetSingle("w") };
  }
}

public static class Formatter {
  public static BinaryFormatter Create() {
    var all = new StreamingContext(StreamingContextStates.All);
    var selector = new SurrogateSelector();
    selector.AddSurrogate(typeof(Vec3), all, new Vec3_SS());
    selector.AddSurrogate(typeof(Quat), all, new Quat_SS());
    return new BinaryFormatter { SurrogateSelector = selector };
  }
}
