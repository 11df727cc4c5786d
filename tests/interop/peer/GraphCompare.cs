// Compares two record graphs value by value (floats bit for bit, exact runtime
// types) and shape by shape: an object shared in one graph must be shared at
// the same places in the other, and nothing else may be.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;

public class GraphMismatch : Exception {
  public GraphMismatch(string path, string what) : base(path + ": " + what) {}
}

public class GraphCompare {
  class Identity : IEqualityComparer<object> {
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
  }

  readonly Dictionary<object, object> expectedToActual = new Dictionary<object, object>(new Identity());
  readonly Dictionary<object, object> actualToExpected = new Dictionary<object, object>(new Identity());

  public static void Check(object expected, object actual) {
    new GraphCompare().Compare(expected, actual, "world");
  }

  void Compare(object expected, object actual, string path) {
    if (expected == null || actual == null) {
      if (expected != actual) throw new GraphMismatch(path, "expected " + Show(expected) + ", got " + Show(actual));
      return;
    }
    Type type = expected.GetType();
    if (actual.GetType() != type) throw new GraphMismatch(path, "expected a " + type + ", got a " + actual.GetType());
    if (type == typeof(float)) {
      if (Bits(expected) != Bits(actual)) throw new GraphMismatch(path, "expected " + ShowFloat(expected) + ", got " + ShowFloat(actual));
      return;
    }
    if (type.IsPrimitive || type == typeof(string)) {
      if (!expected.Equals(actual)) throw new GraphMismatch(path, "expected " + Show(expected) + ", got " + Show(actual));
      return;
    }
    if (!type.IsValueType && !SameIdentity(expected, actual, path)) return;

    var list = expected as IList;
    if (list != null) {
      var other = (IList)actual;
      if (list.Count != other.Count) throw new GraphMismatch(path, "expected " + list.Count + " entries, got " + other.Count);
      for (int i = 0; i < list.Count; i++) Compare(list[i], other[i], path + "[" + i + "]");
      return;
    }
    for (Type t = type; t != null && t != typeof(object); t = t.BaseType)
      foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
        Compare(f.GetValue(expected), f.GetValue(actual), path + "." + f.Name);
  }

  // True when this pair is met for the first time and its members still need comparing.
  bool SameIdentity(object expected, object actual, string path) {
    object seen;
    if (expectedToActual.TryGetValue(expected, out seen)) {
      if (!ReferenceEquals(seen, actual)) throw new GraphMismatch(path, "should be the same object as an earlier one");
      return false;
    }
    if (actualToExpected.ContainsKey(actual)) throw new GraphMismatch(path, "is an object that should not be shared");
    expectedToActual.Add(expected, actual);
    actualToExpected.Add(actual, expected);
    return true;
  }

  static int Bits(object f) { return BitConverter.ToInt32(BitConverter.GetBytes((float)f), 0); }

  static string ShowFloat(object f) { return ((float)f).ToString("R") + " (bits 0x" + Bits(f).ToString("x8") + ")"; }

  static string Show(object o) {
    if (o == null) return "null";
    return o is string ? "\"" + o + "\"" : o.ToString();
  }
}
