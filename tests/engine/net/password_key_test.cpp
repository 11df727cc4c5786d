/*
 * Checks the challenge and answer made from a password, and the rules for reading that password
 * from a file. One key proves a nonce and another, derived separately, accepts the proof only if
 * password, salt and nonce all agree.
 */
#include "engine/net/password_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using engine::net::PasswordKey;

namespace {

PasswordKey key(std::string_view password, const engine::net::PasswordSalt& salt) {
  std::string error;
  auto k = PasswordKey::derive(password, salt, error);
  EXPECT_TRUE(k) << error;
  return *k;
}

// The mode is set after the file exists because the mode given at creation would be cut down by
// the umask.
std::string writeFile(const std::string& name, const std::string& text, mode_t mode) {
  auto path = (std::filesystem::path(::testing::TempDir()) / name).string();
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
  return path;
}

}  // namespace

TEST(PasswordKey, OnlyTheSamePasswordAndSaltAnswerAChallenge) {
  auto salt = PasswordKey::randomSalt();
  auto server = key("correct horse", salt);
  auto nonce = PasswordKey::randomNonce();

  EXPECT_TRUE(server.accepts(nonce, key("correct horse", salt).prove(nonce)));
  // A single letter differs, in a password of the same length.
  EXPECT_FALSE(server.accepts(nonce, key("correct horsf", salt).prove(nonce)));
  EXPECT_FALSE(server.accepts(nonce, key("correct horse", PasswordKey::randomSalt()).prove(nonce)));
  // The proof is right for its own nonce, so only the fresh nonce makes it fail.
  EXPECT_FALSE(server.accepts(PasswordKey::randomNonce(), server.prove(nonce))) << "an old answer is no good";
}

TEST(PasswordKey, APasswordFileMustBeTheOwnersAloneAndHoldAPassword) {
  auto salt = PasswordKey::randomSalt();
  auto nonce = PasswordKey::randomNonce();
  std::string error;

  // The first line ends in a carriage return and a newline; both must go, or the key would differ
  // from the one derived from the bare words.
  auto own = PasswordKey::fromFile(writeFile("own.txt", "correct horse\r\nignored\n", 0600), salt, error);
  ASSERT_TRUE(own) << error;
  EXPECT_TRUE(own->accepts(nonce, key("correct horse", salt).prove(nonce))) << "the first line, without its end";

  // The overlong and the empty file have mode 0600, so their content and not their mode is the
  // reason for the refusal.
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {writeFile("shared.txt", "correct horse\n", 0644), "has mode 0644 and may be read by others"},
      {writeFile("group.txt", "correct horse\n", 0640), "has mode 0640"},
      {writeFile("long.txt", std::string(2000, 'x'), 0600), "longer than 1023 bytes"},
      {writeFile("empty.txt", "\n", 0600), "empty"},
      {(std::filesystem::path(::testing::TempDir()) / "missing.txt").string(), "not a readable file"},
      {::testing::TempDir(), "not a readable file"},
  };
  for (const Case& c : cases) {
    // Otherwise a message left from the case before could satisfy the search.
    error.clear();
    EXPECT_FALSE(PasswordKey::fromFile(c.path, salt, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}
