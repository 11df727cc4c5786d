/*
 * Turns a shared password into a key, and uses that key to answer and check challenges without
 * sending the password. The password is stretched with a salt through Argon2id in derive; fromFile
 * takes the first line of a file and hands it to derive. Both prove and accepts work out an
 * HMAC-SHA256 over the nonce, so they agree when the two ends derived their keys from the same
 * password and salt.
 */
#include "engine/net/password_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace engine::net {
namespace {

bool sodiumReady(std::string& error) {
  // sodium_init returns 0 the first time and 1 when it has already run, so repeated calls are
  // fine.
  if (sodium_init() >= 0) return true;
  error = "the cryptography library could not start";
  return false;
}

}  // namespace

std::optional<PasswordKey> PasswordKey::derive(std::string_view password, const PasswordSalt& salt,
                                               std::string& error) {
  if (!sodiumReady(error)) return std::nullopt;
  if (password.empty()) {
    error = "the password is empty";
    return std::nullopt;
  }
  PasswordKey key;
  key.salt_ = salt;
  // The limits and the algorithm shape the key as much as the password and salt do: change one
  // here and keys derived with the old values no longer match.
  if (crypto_pwhash(key.key_.data(), key.key_.size(), password.data(), password.size(), salt.data(),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    error = "not enough memory to derive the password key";
    return std::nullopt;
  }
  return key;
}

std::optional<PasswordKey> PasswordKey::fromFile(const std::string& path, const PasswordSalt& salt,
                                                 std::string& error) {
  // Checked and read through one descriptor, so the file judged is the file read; non-blocking, so a
  // FIFO named by mistake does not hang the server.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) close(fd);
    error = "the password file " + path + " is not a readable file";
    return std::nullopt;
  }
  // One group or other bit is enough to refuse the file: 0640 fails, 0600 and 0400 pass.
  if (info.st_mode & (S_IRWXG | S_IRWXO)) {
    close(fd);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    error = "the password file " + path + " has mode " + mode + " and may be read by others (make it chmod 600)";
    return std::nullopt;
  }
  // A fixed buffer, wiped after use: no copy of the password is left behind in freed memory.
  std::array<char, 1024> buffer{};
  std::size_t length = 0;
  ssize_t got = 1;
  // Ends with got at 0 at the end of the file, below 0 on an error, or above 0 when the buffer is
  // full; the checks below tell these apart.
  while (length < buffer.size() && (got = read(fd, buffer.data() + length, buffer.size() - length)) > 0)
    length += static_cast<std::size_t>(got);
  close(fd);
  std::string_view text(buffer.data(), length);
  std::optional<PasswordKey> key;
  std::size_t end = text.find('\n');
  if (got < 0) {
    error = "it cannot be read";
  } else if (end == std::string_view::npos && length == buffer.size()) {
    error = "its first line is longer than 1023 bytes";
  } else {
    // For "abc\r\nnotes" the newline is at 4, which leaves "abc\r" and then "abc". Without a
    // newline the whole text is taken. An empty first line is refused by derive.
    std::string_view password = text.substr(0, end);
    if (!password.empty() && password.back() == '\r') password.remove_suffix(1);
    key = derive(password, salt, error);
  }
  // Has to follow derive, because the password is a view into this buffer.
  sodium_memzero(buffer.data(), buffer.size());
  if (!key) error = "the password file " + path + ": " + error;
  return key;
}

ChallengeProof PasswordKey::prove(const ChallengeNonce& nonce) const {
  ChallengeProof proof{};
  crypto_auth_hmacsha256(proof.data(), nonce.data(), nonce.size(), key_.data());
  return proof;
}

bool PasswordKey::accepts(const ChallengeNonce& nonce, const ChallengeProof& proof) const {
  // The library recomputes the proof and compares it in constant time, returning 0 on a match.
  return crypto_auth_hmacsha256_verify(proof.data(), nonce.data(), nonce.size(), key_.data()) == 0;
}

PasswordSalt PasswordKey::randomSalt() {
  PasswordSalt salt{};
  if (sodium_init() >= 0) randombytes_buf(salt.data(), salt.size());
  return salt;
}

ChallengeNonce PasswordKey::randomNonce() {
  ChallengeNonce nonce{};
  if (sodium_init() >= 0) randombytes_buf(nonce.data(), nonce.size());
  return nonce;
}

PasswordKey::~PasswordKey() { sodium_memzero(key_.data(), key_.size()); }

}  // namespace engine::net
