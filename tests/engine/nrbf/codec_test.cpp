/*
 * Checks the reader and writer of the nrbf format against each other, against a recorded stream
 * and against damaged input. One graph with every kind of member goes through `writeGraph` and
 * `readGraph` and must come back with the same content and the same bytes. Handmade streams, put
 * together from small string helpers, must end in a `FormatError`. One hostile stream is read in a
 * child process under a memory limit, so that running out of memory is told apart from a clean
 * refusal.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/nrbf/format_error.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

using namespace engine::nrbf;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(NRBF_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value must hold an object reference and the object must be of kind `Body`. The result points
// into the graph, which has to outlive it.
template <class Body>
const Body& body(const Graph& g, Value v) {
  return *g.object(std::get<ObjectIndex>(v)).as<Body>();
}

// A graph touching every member kind, primitive type and array shape the format has.
Graph everyKindGraph() {
  Graph g;
  std::int32_t lib = g.addLibrary(2, "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // This list and the values below go together by position: fifteen entries each, which become
  // members 0 to 14 of the root.
  std::vector<PrimitiveType> primitives{PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
                                        PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
                                        PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
                                        PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
                                        PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};
  // Values that show a wrong width or sign: a character beyond 16 bits, an unsigned 32-bit number
  // above the signed range, and a 64-bit one with only its top bit set.
  Values values{true, std::uint8_t{200}, char32_t{0x1F600}, Decimal{"-12.50"}, 3.25,
                            std::int16_t{-7}, std::int32_t{-70000}, std::int64_t{-1} << 40, std::int8_t{-8}, 1.5f,
                            TimeSpan{123456789}, DateTime{(1ull << 62) | 42}, std::uint16_t{65000},
                            std::uint32_t{4000000000u}, std::uint64_t{1} << 63};
  ClassLayout all{"All", lib, {}, {}, true};
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    all.memberNames.push_back("p" + std::to_string(i));
    all.memberTypes.push_back(MemberType::ofPrimitive(primitives[i]));
  }
  // These become members 15 to 25, in this order; the tests address them by those numbers.
  std::vector<std::pair<std::string, MemberType>> others{
      {"text", MemberType::of(BinaryType::String)},
      {"boxed", MemberType::of(BinaryType::Object)},
      {"guid", MemberType::ofSystemClass("System.Guid")},
      {"child", MemberType::ofClass("Child", lib)},
      {"child2", MemberType::ofClass("Child", lib)},
      {"objects", MemberType::of(BinaryType::ObjectArray)},
      {"strings", MemberType::of(BinaryType::StringArray)},
      {"ints", MemberType::ofPrimitiveArray(PrimitiveType::Int32)},
      {"grid", MemberType::of(BinaryType::Object)},
      {"jagged", MemberType::of(BinaryType::Object)},
      {"nothing", MemberType::of(BinaryType::String)},
  };
  for (auto& [name, type] : others) {
    all.memberNames.push_back(name);
    all.memberTypes.push_back(type);
  }
  std::uint32_t allLayout = g.addLayout(all);
  std::uint32_t childLayout = g.addLayout({"Child", lib, {"v"}, {MemberType::ofPrimitive(PrimitiveType::Int32)}, true});
  // A layout without member types, to check that the missing type information is kept as missing.
  std::uint32_t guidLayout = g.addLayout({"System.Guid", noLibrary, {"_a"}, {}, false});

  // Added first, with the primitives alone: the other members refer to objects that do not exist
  // yet and are appended at the end. The ids go on from 3 because 2 is the library's.
  ObjectIndex root = g.add(1, ClassObject{allLayout, false, values});
  ObjectIndex text = g.add(3, StringObject{"héllo ✓"});
  ObjectIndex guid = g.add(4, ClassObject{guidLayout, false, {std::int32_t{9}}});
  ObjectIndex child = g.add(5, ClassObject{childLayout, false, {std::int32_t{1}}});
  // A value type lies inline in its owner and carries a negative id here, unlike the child above,
  // which is referenced.
  ObjectIndex inlineChild = g.add(-6, ClassObject{childLayout, true, {std::int32_t{2}}});
  Values objects{child, Null{}, std::int32_t{5}, text};
  // Four elements and 300 nulls, then two more nulls and a false: 307 in all. The nulls from index
  // 4 to 305 form one run of 302, and index 306 shows that reading goes on at the right place
  // after it.
  objects.resize(objects.size() + 300);  // a run long enough for ObjectNullMultiple
  objects.push_back(Null{});
  objects.push_back(Null{});
  objects.push_back(false);
  ObjectIndex objectArray = g.add(7, ArrayObject{ArrayShape::Single, {static_cast<std::int32_t>(objects.size())}, {},
                                         MemberType::of(BinaryType::Object), objects});
  ObjectIndex stringArray = g.add(8, ArrayObject{ArrayShape::Single, {3}, {}, MemberType::of(BinaryType::String),
                                         {text, Null{}, Null{}}});
  ObjectIndex intArray = g.add(9, ArrayObject{ArrayShape::Single, {2}, {}, MemberType::ofPrimitive(PrimitiveType::Int32),
                                      {std::int32_t{1}, std::int32_t{2}}});
  // Two rows of three make six elements; the lower bounds of 1 and -1 must survive as well, the
  // negative one included.
  ObjectIndex grid = g.add(10, ArrayObject{ArrayShape::RectangularOffset, {2, 3}, {1, -1},
                                   MemberType::ofPrimitive(PrimitiveType::Double),
                                   {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}});
  ObjectIndex jagged = g.add(11, ArrayObject{ArrayShape::Jagged, {2}, {}, MemberType::ofPrimitiveArray(PrimitiveType::Int32),
                                     {intArray, Null{}}});
  // Taken only after the last `add`, so that no later one can move the object this refers to.
  auto& members = g.objects[root.index].as<ClassObject>()->members;
  for (Value v : std::initializer_list<Value>{text, 2.5f, guid, child, inlineChild, objectArray, stringArray,
                                              intArray, grid, jagged, Null{}}) {
    members.push_back(v);
  }
  g.root = root.index;
  return g;
}

}  // namespace

TEST(NrbfCodec, EveryKindSurvivesWriteAndRead) {
  Graph original = everyKindGraph();
  std::string bytes = writeGraph(original);
  Graph g = readGraph(bytes);

  const auto& root = *g.objects[g.root].as<ClassObject>();
  const auto& originalRoot = *original.objects[original.root].as<ClassObject>();
  EXPECT_EQ(g.layoutOf(root).name, "All");
  EXPECT_EQ(g.libraryName(g.layoutOf(root).library), original.libraries[0].name);
  ASSERT_EQ(root.members.size(), originalRoot.members.size());
  // The primitives hold no references and can be compared across the two graphs. The members after
  // them are checked by content or identity within the graph that was read.
  for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(root.members[i], originalRoot.members[i]) << "member " << i;

  EXPECT_EQ(body<StringObject>(g, root.members[15]).value, "héllo ✓");
  EXPECT_EQ(root.members[16], Value{2.5f});  // boxed primitive
  EXPECT_FALSE(g.layoutOf(body<ClassObject>(g, root.members[17])).typed);
  EXPECT_EQ(body<ClassObject>(g, root.members[18]).members[0], Value{std::int32_t{1}});
  EXPECT_TRUE(body<ClassObject>(g, root.members[19]).valueType);

  const auto& objects = body<ArrayObject>(g, root.members[20]);
  ASSERT_EQ(objects.elements.size(), 307u);
  // Comparing the references, not the contents, shows that both places lead to one object and not
  // to two equal ones.
  EXPECT_EQ(objects.elements[0], root.members[18]);  // the same child, referenced twice
  EXPECT_EQ(objects.elements[1], Value{Null{}});
  EXPECT_EQ(objects.elements[2], Value{std::int32_t{5}});
  EXPECT_EQ(objects.elements[3], root.members[15]);  // the same string
  EXPECT_EQ(objects.elements[303], Value{Null{}});
  EXPECT_EQ(objects.elements[306], Value{false});

  const auto& grid = body<ArrayObject>(g, root.members[23]);
  EXPECT_EQ(grid.shape, ArrayShape::RectangularOffset);
  EXPECT_EQ(grid.lengths, (Bounds{2, 3}));
  EXPECT_EQ(grid.lowerBounds, (Bounds{1, -1}));
  // The last of the six elements, so the whole grid was read.
  EXPECT_EQ(grid.elements[5], Value{5.0});
  const auto& jagged = body<ArrayObject>(g, root.members[24]);
  EXPECT_EQ(jagged.elements[0], root.members[22]);
  EXPECT_EQ(root.members[25], Value{Null{}});

  // Metadata, libraries and ids come back as they were, so writing again gives the same bytes.
  EXPECT_EQ(writeGraph(g), bytes);
}

// The root alone, from a stream cut short before its end: what lies past the root is never read.
TEST(NrbfCodec, TheLeadingRootReadsFromTheHeadOfAStream) {
  std::string bytes = writeGraph(everyKindGraph());
  // Only the closing MessageEnd is missing, which is enough for `readGraph` to refuse the stream.
  std::string head = bytes.substr(0, bytes.size() - 1);
  EXPECT_THROW(readGraph(head), FormatError);
  Graph whole = readGraph(bytes), root = readLeadingRoot(head);
  const auto& expected = *whole.object({whole.root}).as<ClassObject>();
  const auto& got = *root.object({root.root}).as<ClassObject>();
  EXPECT_EQ(root.layoutOf(got).name, "All");
  for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(got.members[i], expected.members[i]) << "primitive " << i;
  // 17 bytes are just the header, so there is no root record to read.
  EXPECT_THROW(readLeadingRoot(bytes.substr(0, 17)), FormatError) << "a header alone";
}

TEST(NrbfCodec, MonoBinaryFormatterStreamReadsAndWritesBackIdentically) {
  // Written by mono's BinaryFormatter: a SaveData-like graph with a struct Vec3, lists, arrays with null
  // runs and a firearm referenced from two places (before its record comes).
  std::string bytes = readFixture("mono_world.bin");
  ASSERT_FALSE(bytes.empty());
  Graph g = readGraph(bytes);
  const auto& root = *g.objects[g.root].as<ClassObject>();
  const ClassLayout& layout = g.layoutOf(root);
  EXPECT_EQ(layout.name, "SaveData");
  const auto& position = body<ClassObject>(g, root.members[layout.find("playerPosition")]);
  EXPECT_TRUE(position.valueType);
  EXPECT_EQ(position.members[0], Value{-999.0f});
  const auto& hotbar = body<ArrayObject>(g, root.members[layout.find("hotbarItems")]);
  // The same firearm in both places: a reference that comes before its record has to resolve to
  // the one object.
  EXPECT_EQ(hotbar.elements[0], root.members[layout.find("equippedItem")]);
  EXPECT_EQ(writeGraph(g), bytes);
}

namespace {

// Small handmade streams: a header, then the records given, then MessageEnd where asked.
std::string stream(std::initializer_list<std::string> records) {
  // The length is given because the header contains NUL bytes, at the first of which a plain
  // literal would end.
  std::string s{"\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17};
  for (const std::string& r : records) s += r;
  return s;
}
// Copies the number in the machine's own byte order, which fits the format's little-endian
// integers on a little-endian machine.
std::string i32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
// Writes the length as one byte, so it holds for up to 127 bytes; from 128 on the format needs a
// second length byte.
std::string str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
const std::string end = "\x0b";
// BinaryObjectString id 1.
const std::string rootString = "\x06" + i32(1) + str("x");
// A class "C" with one member "m" of the given binary type and additional info, in library 2.
std::string classWith(char binaryType, const std::string& info, const std::string& values) {
  // The library record comes first, since the class names it by id at its end. The class has id 1,
  // the root id the header announces.
  return "\x0c" + i32(2) + str("L") + "\x05" + i32(1) + str("C") + i32(1) + str("m") + std::string(1, binaryType) +
         info + i32(2) + values;
}

}  // namespace

TEST(NrbfCodec, RefusesMalformedStreams) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The length in "string longer than the stream" has seven bits to a byte: ff ff ff 07 comes to
  // 16777215, with one byte behind it. Such a claim has to be refused without relying on the bytes
  // being there.
  std::vector<Case> cases{
      {"empty", ""},
      {"no header", rootString + end},
      {"wrong version", std::string("\x00", 1) + i32(1) + i32(-1) + i32(2) + i32(0) + rootString + end},
      {"no message end", stream({rootString})},
      {"data after the end", stream({rootString, end, std::string(1, '\0')})},
      {"unknown record kind", stream({"\x63", end})},
      {"reference at top level", stream({"\x09" + i32(1), end})},
      {"method call", stream({"\x15", end})},
      {"string longer than the stream", stream({"\x06" + i32(1) + "\xff\xff\xff\x07" + "x", end})},
      {"string length over five bytes", stream({"\x06" + i32(1) + "\xff\xff\xff\xff\xff\x01", end})},
      {"missing root", stream({"\x06" + i32(2) + str("x"), end})},
      {"duplicate id", stream({rootString, rootString, end})},
      {"dangling reference", stream({classWith('\x01', "", "\x09" + i32(77)), end})},
      {"unknown library", stream({"\x05" + i32(1) + str("C") + i32(0) + i32(9), end})},
      {"unknown metadata", stream({"\x01" + i32(1) + i32(5), end})},
      {"negative member count", stream({"\x05" + i32(1) + str("C") + i32(-1), end})},
      {"member count beyond the stream", stream({"\x0c" + i32(2) + str("L") + "\x02" + i32(1) + str("C") + i32(0x7fffffff), end})},
      {"unknown member type", stream({classWith('\x09', "", ""), end})},
      {"unknown primitive type", stream({classWith('\x00', "\x04", "\x00"), end})},
      {"boolean out of range", stream({classWith('\x00', "\x01", "\x02"), end})},
      {"bad UTF-8 char", stream({classWith('\x00', "\x03", "\xff"), end})},
      {"decimal holding a NUL", stream({classWith('\x00', "\x05", std::string("\x02" "1\0", 3)), end})},
      {"null run in a class", stream({classWith('\x02', "", "\x0d\x02"), end})},
      {"huge primitive array", stream({"\x0f" + i32(1) + i32(0x7fffffff) + "\x08", end})},
      {"huge object array", stream({"\x10" + i32(1) + i32(0x7fffffff) + "\x0e" + i32(0x7fffffff), end})},
      {"huge rectangular array", stream({"\x07" + i32(1) + "\x02" + i32(2) + i32(65536) + i32(65536) + "\x00\x08", end})},
      {"null run past the array", stream({"\x10" + i32(1) + i32(2) + "\x0d\x03", end})},
      {"empty null run", stream({"\x10" + i32(1) + i32(1) + "\x0d\x00", end})},
      {"negative array length", stream({"\x10" + i32(1) + i32(-1), end})},
      {"rank zero", stream({"\x07" + i32(1) + "\x00" + i32(0) + "\x02", end})},
      {"jagged with rank 2", stream({"\x07" + i32(1) + "\x01" + i32(2) + i32(1) + i32(1) + "\x02", end})},
      {"unknown array shape", stream({"\x07" + i32(1) + "\x09" + i32(1) + i32(1) + "\x02", end})},
      {"primitive typed as null", stream({"\x10" + i32(1) + i32(1) + "\x08\x11", end})},
      {"message end inside a record", stream({"\x10" + i32(1) + i32(1) + "\x0b"})},
  };
  // 99 arrays of one element, each the only element of the one before, and a null in the
  // innermost. Each record is well formed; the depth alone is at fault.
  std::string nested = "\x10" + i32(1) + i32(1);
  for (int i = 2; i < 100; ++i) nested += "\x10" + i32(i) + i32(1);
  cases.push_back({"nesting too deep", stream({nested + "\x0a", end})});

  for (const Case& c : cases) EXPECT_THROW(readGraph(c.bytes), FormatError) << c.what;
}

// A file's first bytes are refused for what the reader would refuse the whole stream for, and only then.
TEST(NrbfCodec, TheHeaderCheckOnTheFirstBytesSaysWhatTheReaderSays) {
  const std::string header = stream({});
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "nrbf: the stream does not start with a header"},
      {"\x01" + header.substr(1), "nrbf: the stream does not start with a header"},
      {header.substr(0, 9), "nrbf: unexpected end of stream"},
      {std::string(17, '\0'), "nrbf: unsupported format version"},
      {header, ""},
  };
  // Gives the message of the refusal, or an empty string if nothing was thrown, which is what the
  // table holds for a good header.
  auto refusal = [](auto&& read) {
    try {
      read();
    } catch (const FormatError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  for (const auto& [start, reason] : cases) {
    SCOPED_TRACE(testing::PrintToString(start));
    // A start shorter than a header is the whole stream.
    const std::string whole = start.size() < headerBytes ? start : start + rootString + end;
    EXPECT_EQ(refusal([&] { checkHeader(start); }), reason);
    EXPECT_EQ(refusal([&] { readGraph(whole); }), reason);
  }
}

// Reads the bytes in a child process whose address space may grow by at most `headroom` bytes; how the
// read ended.
enum class Ending { FormatError, OutOfMemory, Other };
Ending readWithAddressSpaceLimit(const std::string& bytes, std::size_t headroom) {
  // The limit is set in a child because it holds for a whole process and would otherwise stay on
  // the test runner.
  pid_t child = fork();
  if (child == 0) {
    // The first number in statm is the size of the address space in pages; the limit is that size
    // in bytes plus the headroom.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    rlimit r{limit, limit};
    // Code 3, like 2 below, ends up as `Other`: a limit that could not be set must not pass for a
    // result.
    if (setrlimit(RLIMIT_AS, &r) != 0) _exit(3);
    try {
      readGraph(bytes);
    } catch (const FormatError&) {
      // `_exit` leaves without the exit handlers and without flushing output buffers copied from
      // the parent, whose text would otherwise appear twice.
      _exit(0);
    } catch (const std::bad_alloc&) {
      _exit(1);
    } catch (...) {
    }
    // Reached when the read succeeded or threw something else.
    _exit(2);
  }
  int status = 0;
  // A child killed by a signal has not exited normally, so a crash counts as `Other` too.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Ending::Other;
  return WEXITSTATUS(status) == 0 ? Ending::FormatError : WEXITSTATUS(status) == 1 ? Ending::OutOfMemory : Ending::Other;
}

// A class of 2.5 million members, records of that class nested in its first member 60 deep, and nulls
// for one record's members: 7.5 MB whose every level once reserved all its members against the same
// trailing nulls, 2.4 GB in all.
TEST(NrbfCodec, NestedRecordsOfAHugeClassEndInTheFormatErrorUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
  constexpr std::int32_t members = 2'500'000;
  // One byte for each empty member name and one for each member type make 5 MB; the nulls at the
  // end add the other 2.5.
  std::string bytes = stream({"\x0c" + i32(2) + str("L") + "\x05" + i32(1) + str("C") + i32(members) +
                              std::string(members, '\0') + std::string(members, '\x02') + i32(2)});
  // Ids 2 to 61 are 60 records that reuse the layout of class 1. Each stands where the one before
  // expects its first member, so they nest.
  for (int id = 2; id < 62; ++id) bytes += "\x01" + i32(id) + i32(1);
  // Enough for the innermost record alone. The records around it find the stream at its end, which
  // makes the format error the right outcome.
  bytes += std::string(members, '\x0a');
  // 1 GiB of headroom is ample for reading 7.5 MB but far less than the 2.4 GB of the
  // reservations.
  EXPECT_EQ(readWithAddressSpaceLimit(bytes, std::size_t{1} << 30), Ending::FormatError);
}

TEST(NrbfCodec, EveryTruncationAndByteFlipIsRefusedOrReadWithoutHarm) {
  std::string bytes = readFixture("mono_world.bin");
  // Stops one short of the full size: every proper prefix lacks at least the closing record and
  // has to be refused.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_THROW(readGraph(std::string_view(bytes).substr(0, n)), FormatError) << "prefix " << n;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The lowest bit, the highest bit and all eight, which changes small counts, signs and length
    // bytes, and whole record kinds.
    for (unsigned char flip : {0x01, 0x80, 0xff}) {
      std::string damaged = bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ flip);
      try {
        // A flip inside a plain value still gives a valid stream, so reading it is as good as
        // refusing it. Any other exception leaves the loop and fails the test.
        readGraph(damaged);
      } catch (const FormatError&) {
      }
    }
  }
}

TEST(NrbfCodec, NullRunsUseTheShortestRecords) {
  Graph g;
  // 512 nulls, since a value starts out as null. They must be written as a single run of 512 and
  // not be split over several records.
  Values elements(1 + 255 + 256);
  g.add(1, ArrayObject{ArrayShape::Single, {static_cast<std::int32_t>(elements.size())}, {},
                       MemberType::of(BinaryType::Object), elements});
  std::string bytes = writeGraph(g);
  // Header, ArraySingleObject(id, length), ObjectNullMultiple(512), MessageEnd.
  EXPECT_EQ(bytes.substr(17), "\x10" + i32(1) + i32(512) + "\x0e" + i32(512) + end);
  *g.objects[0].as<ArrayObject>() = ArrayObject{ArrayShape::Single, {3}, {}, MemberType::of(BinaryType::Object),
                                                {Null{}, std::int32_t{1}, Null{}}};
  // Typed primitives travel as MemberPrimitiveTyped, single nulls as ObjectNull.
  EXPECT_EQ(writeGraph(g).substr(17), "\x10" + i32(1) + i32(3) + "\x0a\x08\x08" + i32(1) + "\x0a" + end);
}
