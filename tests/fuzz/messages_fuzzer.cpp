// libFuzzer entry for the co-op packet decoder: any bytes must decode to a message that survives its own
// encoding unchanged, or be refused with a reason, never a crash. (Bytes need not come back the same: a
// length may be written with more bytes than it needs.) A snapshot that decodes is also applied to a
// client's view, as a client would apply whatever a server sends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/net/messages.h"
#include "game/net/replica_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  auto message = decodeMessage({data, size}, why);
  if (!message) {
    if (why.empty()) std::abort();
    return 0;
  }
  std::string bytes = encodeMessage(*message);
  auto again = decodeMessage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, why);
  if (!again || !(*again == *message)) std::abort();
  if (const auto* snapshot = std::get_if<SnapshotMessage>(&*message)) {
    static const ReplicaView baseline = {{1, EntityState{}}, {2, EntityState{}}};
    ReplicaView view = applySnapshot(baseline, *snapshot);
    if (view.size() > baseline.size() + snapshot->changed.size()) std::abort();
  }
  return 0;
}
