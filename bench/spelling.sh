#!/usr/bin/env bash
# Builds and runs the spell check's benchmark under Xvfb (real X painting), outside build/.
# usage: bench/spelling.sh [1mb|end|oneline|onelinemiddle]   (no argument: every case)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${QUORTA_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target quorta_bench_spelling >/dev/null
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/quorta_bench_spelling" "$@"
