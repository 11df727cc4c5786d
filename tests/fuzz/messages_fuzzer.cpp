// libFuzzer entry for the co-op packet decoder: any bytes must decode to a message that survives its own
// encoding unchanged, or be refused with a reason, never a crash. (Bytes need not come back the same: a
// length may be written with more bytes than it needs.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/net/messages.h"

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
  return 0;
}
