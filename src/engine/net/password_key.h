#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

using PasswordSalt = std::array<std::uint8_t, 16>;
using ChallengeNonce = std::array<std::uint8_t, 32>;
using ChallengeProof = std::array<std::uint8_t, 32>;

// A session password as both ends hold it: a key stretched from the password with a salt (Argon2id),
// never the password itself. The server proves nothing; it sends a salt and a fresh nonce, and a client
// that knows the password answers with the nonce keyed by the same key, so the password never crosses
// the network and is never kept.
class PasswordKey {
 public:
  // The first line of `path`, which must be a regular file that only its owner can read.
  static std::optional<PasswordKey> fromFile(const std::string& path, const PasswordSalt& salt, std::string& error);
  static std::optional<PasswordKey> derive(std::string_view password, const PasswordSalt& salt, std::string& error);

  const PasswordSalt& salt() const { return salt_; }
  ChallengeProof prove(const ChallengeNonce& nonce) const;
  // In constant time.
  bool accepts(const ChallengeNonce& nonce, const ChallengeProof& proof) const;

  static PasswordSalt randomSalt();
  static ChallengeNonce randomNonce();

  ~PasswordKey();
  PasswordKey(const PasswordKey& other) = default;
  PasswordKey& operator=(const PasswordKey& other) = default;

 private:
  PasswordKey() = default;
  PasswordSalt salt_{};
  std::array<std::uint8_t, 32> key_{};
};

}  // namespace engine::net
