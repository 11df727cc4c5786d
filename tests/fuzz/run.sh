#!/usr/bin/env bash
# Builds the NRBF reader fuzzer with clang (libFuzzer + ASan + UBSan) and runs it for a bounded time on
# the committed corpus. Usage: tests/fuzz/run.sh [SECONDS] (default 60). Exits non-zero on a finding;
# the crashing input is left in the build folder.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${ASHGROVE_FUZZ_DIR:-$root/build/fuzz}"
mkdir -p "$out/found"

sources=(
  "$root"/src/engine/core/log.cpp
  "$root"/src/engine/nrbf/graph.cpp "$root"/src/engine/nrbf/reader.cpp "$root"/src/engine/nrbf/writer.cpp
  "$root"/src/game/persistence/save_data.cpp "$root"/src/game/persistence/save_from_graph.cpp
  "$root"/src/game/persistence/save_decoder.cpp
  "$root"/src/game/persistence/save_encoder.cpp "$root"/src/game/persistence/surrogates.cpp
  "$root"/tests/fuzz/nrbf_fuzzer.cpp
)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" "${sources[@]}" -o "$out/nrbf_fuzzer"

# New inputs go to found/, so the committed corpus stays as it is. Inputs may be as large as a played
# world (the corpus holds some of 30 KB) and twice that, and may use no more than 64 MiB at once: an
# allocation beyond what the input justifies is a finding.
cd "$out"
./nrbf_fuzzer -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=64 -rss_limit_mb=2048 -timeout=5 \
  -print_final_stats=1 found "$root/tests/fuzz/corpus"
echo "nrbf fuzzer: no finding in ${seconds}s"
