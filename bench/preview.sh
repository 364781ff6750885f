#!/usr/bin/env bash
# Builds and runs the preview benchmark under Xvfb (real X painting) and prints its table. The
# window runs in the benchmark's process, as it does in the preview's helper.
#   bench/preview.sh [100kB] [1MB] [10MB] [hostile100kB]     (default: all; about 3 minutes)
# As root the renderer's sandbox cannot start: set QTWEBENGINE_DISABLE_SANDBOX=1 for this run.
# Environment: QUORTA_BENCH_BUILD (build dir, default build-bench, outside build/ so that its
# configure never overwrites the main build's bench/ folder).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${QUORTA_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target quorta_bench_preview >/dev/null
raw=$(xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/quorta_bench_preview" "$@")
[ -n "${QUORTA_BENCH_RAW:-}" ] && echo "$raw" >&2
echo "times in ms, medians; key = one key typed in the middle of the page with its repaint (in the process)"
echo "hand = what handing the text to the renderer blocks; rendered = request to the renderer's finished page"
echo "first = first showing to the first page (the engine starting); rss in MB: the window's process, the engine's processes"
echo "hold/holds = the GUI thread held during one rendering: longest in one piece, all pieces over 1 ms"
printf "%-13s %9s %4s %7s %7s %7s %7s %7s %7s %6s %6s %8s %5s %6s %6s %5s %6s %s\n" page bytes live key-no key-pv kmax-no kmax-pv \
  arr-no arr-pv jump hand rendered hold holds first rss eng-rss note
echo "$raw" | awk -F= '
  function row() {
    if (p != "") printf "%-13s %9d %4d %7.3f %7.3f %7.2f %7.2f %7.3f %7.3f %6.2f %6.2f %8.1f %5.1f %6.1f %6s %5d %6d %s\n",
      p, v["bytes"], v["live"], v["key_median_without_ms"], v["key_median_with_ms"], v["key_max_without_ms"],
      v["key_max_with_ms"], v["arrow_median_without_ms"], v["arrow_median_with_ms"], v["jump_median_ms"],
      v["handover_ms"], v["rendered_ms"], v["hold_longest_ms"], v["hold_total_ms"], v["first_page_ms"],
      v["rss_own_mb"], v["rss_engine_mb"], v["note"]
    p = ""; delete v
  }
  /^$/ { row(); next }
  { v[$1] = substr($0, length($1) + 2); if ($1 == "page") p = v["page"] }
  END { row() }'
