#!/usr/bin/env bash
# Builds the glTF model, sound file and co-op packet fuzzers with clang (libFuzzer + ASan + UBSan) and
# runs each for a bounded time, seeded with the game's models, the test mod's sound and a few packets.
# Usage: tests/fuzz/run_decoders.sh model|sound|messages [SECONDS] (default 30). Models the fuzzer once found
# faults with are kept in tests/fuzz/models/. Exits non-zero on a finding; the
# crashing input is left in the build folder.
set -euo pipefail

target="${1:?model, sound or messages}"
seconds="${2:-30}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${ASHGROVE_FUZZ_DIR:-$root/build/fuzz}/$target"
mkdir -p "$out/found"

common=("$root"/src/engine/core/content.cpp "$root"/src/engine/core/project_settings.cpp
  "$root"/src/engine/core/registry.cpp "$root"/src/engine/core/log.cpp "$root"/src/engine/core/layers.cpp
  "$root"/src/engine/app/files.cpp "$root"/src/common/quat.cpp)
case "$target" in
  model)
    sources=("$root"/src/engine/render/model.cpp "$root"/src/engine/render/material.cpp
      "$root"/src/engine/render/texture.cpp "$root"/src/engine/render/mesh.cpp "$root"/src/engine/render/bounds.cpp
      "$root"/src/engine/render/mat4.cpp
      "$root"/tests/fuzz/model_fuzzer.cpp)
    libs=(-ltinygltf -lstb)
    seeds=("$root/data/Models" "$root/tests/mods/TestMod/Models" "$root/tests/fuzz/models")
    max_len=65536 ;;
  sound)
    sources=("$root"/src/engine/audio/sound_file.cpp "$root"/tests/fuzz/sound_fuzzer.cpp)
    libs=(-lsndfile)
    seeds=("$root/tests/mods/TestMod/Sounds/Combat")
    max_len=16384 ;;
  messages)
    sources=("$root"/src/game/net/messages.cpp "$root"/src/game/net/replica_view.cpp
      "$root"/tests/fuzz/messages_fuzzer.cpp)
    libs=()
    seeds=("$root/tests/fuzz/messages")
    max_len=65536 ;;
  *) echo "usage: $0 model|sound|messages [SECONDS]" >&2; exit 2 ;;
esac

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" -isystem /usr/include/stb "${common[@]}" "${sources[@]}" "${libs[@]}" -o "$out/${target}_fuzzer"

# New inputs go to found/, so the seeds stay as they are. libvorbis leaks its info block when it
# gives up on a broken header, which no caller can free: that leak is not a finding.
cd "$out"
printf 'leak:vorbis_info_init\n' >lsan.supp
LSAN_OPTIONS="suppressions=$out/lsan.supp" "./${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 found "${seeds[@]}"
echo "$target fuzzer: no finding in ${seconds}s"
