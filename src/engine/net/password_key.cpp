#include "engine/net/password_key.h"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>

namespace engine::net {
namespace {

bool sodiumReady(std::string& error) {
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
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "the password file " + path + " is not a readable file";
    return std::nullopt;
  }
  if (info.st_mode & (S_IRWXG | S_IRWXO)) {
    error = "the password file " + path + " may be read by others (make it chmod 600)";
    return std::nullopt;
  }
  std::ifstream in(path);
  std::string password;
  if (!in || !std::getline(in, password)) {
    error = "the password file " + path + " cannot be read";
    return std::nullopt;
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  auto key = derive(password, salt, error);
  sodium_memzero(password.data(), password.size());
  if (!key) error = "the password file " + path + ": " + error;
  return key;
}

ChallengeProof PasswordKey::prove(const ChallengeNonce& nonce) const {
  ChallengeProof proof{};
  crypto_auth_hmacsha256(proof.data(), nonce.data(), nonce.size(), key_.data());
  return proof;
}

bool PasswordKey::accepts(const ChallengeNonce& nonce, const ChallengeProof& proof) const {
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
