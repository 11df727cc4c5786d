// Runs a libFuzzer target without libFuzzer, for targets built by the project's own compiler (the
// content fuzzer links the whole game): every input of the corpus once, then mutations of them until
// the time is up. Usage: FUZZER SECONDS SEED CORPUS_FOLDER... (seed 0: one from the clock, printed);
// each input is written to
// ./fuzz-input before it runs, so a crash leaves the input that caused it. Mutations are blind (no
// coverage guides them), and lean on the values content gets wrong: signs, zeros, huge numbers.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t largestInput = 64 << 10;

void run(const std::string& input) {
  std::ofstream("fuzz-input", std::ios::binary | std::ios::trunc) << input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  std::string mutate(std::string s, const std::vector<std::string>& corpus) {
    for (int n = pick(1, 4); n > 0; --n) {
      if (s.empty()) s = "{}";
      std::size_t at = pick(0, s.size() - 1);
      switch (pick(0, 5)) {
        case 0: s[at] = static_cast<char>(s[at] ^ (1 << pick(0, 7))); break;
        case 1: s.insert(at, 1, "{}[]\",:-0e9 "[pick(0, 11)]); break;
        case 2: s.erase(at, pick(1, 16)); break;
        case 3: s.insert(at, s.substr(pick(0, s.size() - 1), pick(1, 64))); break;
        case 4: s = number(s, at); break;
        default: {
          const std::string& other = corpus[pick(0, corpus.size() - 1)];
          if (!other.empty()) s = s.substr(0, at) + other.substr(pick(0, other.size() - 1));
        }
      }
    }
    return s;
  }

 private:
  // The number at or after `at` replaced by one a data file should not hold.
  std::string number(std::string s, std::size_t at) {
    static const char* odd[] = {"-1", "0", "-0.5", "1e37", "-3e38", "1e39", "2147483648", "-2147483649", "1e999", "4294967296"};
    std::size_t begin = s.find_first_of("-0123456789", at);
    if (begin == std::string::npos) return s;
    std::size_t end = s.find_first_not_of("-+.0123456789eE", begin);
    return s.replace(begin, end == std::string::npos ? std::string::npos : end - begin, odd[pick(0, std::size(odd) - 1)]);
  }
  std::size_t pick(std::size_t low, std::size_t high) { return std::uniform_int_distribution<std::size_t>(low, high)(random_); }

  std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: " << argv[0] << " SECONDS SEED CORPUS_FOLDER...\n";
    return 2;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::string> corpus;
  for (int i = 3; i < argc; ++i)
    for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
      if (!entry.is_regular_file() || entry.file_size() > largestInput) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      corpus.push_back(bytes.str());
    }
  if (corpus.empty()) {
    std::cerr << "no corpus in the folders given\n";
    return 2;
  }
  for (const std::string& input : corpus) run(input);
  auto seed = static_cast<unsigned>(std::stoul(argv[2]));
  if (seed == 0) seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()) | 1;
  std::cout << "seed " << seed << std::endl;
  Mutator mutator(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::stod(argv[1]));
  std::size_t runs = corpus.size();
  for (std::size_t i = 0; std::chrono::steady_clock::now() < end; ++i, ++runs) run(mutator.mutate(corpus[i % corpus.size()], corpus));
  std::remove("fuzz-input");
  std::cout << "no finding in " << runs << " inputs (" << corpus.size() << " in the corpus)\n";
  return 0;
}
