#!/usr/bin/env bash
# The program's start to its first window with the web engine linked and without it, and what
# loading the engine as a module at the preview's first showing costs then (under Xvfb, with a
# window manager as on a desktop). Medians of 7 starts, with the CPU time the main thread used by
# the first window (a shared machine's load stretches the clock, far less the CPU time);
# then 3 module loads; then, for each program with its preview helper beside it, the helper's start
# to its first rendered page and its memory (bench/preview_helper_start.py, taking turns).
#   bench/preview_startup.sh [PROGRAM...]     (default: build/src/quorta; about a minute)
# Several programs (an older build copied aside, and this one) are timed in the same run.
# As root the renderer's sandbox cannot start: set QTWEBENGINE_DISABLE_SANDBOX=1 for this run.
# Environment: QUORTA_BENCH_BUILD (build dir, default build-bench).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${QUORTA_BENCH_BUILD:-$root/build-bench}
[ $# -gt 0 ] || set -- "$root/build/src/quorta"
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done
if [ -z "${QUORTA_BENCH_INNER:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target quorta_bench_startup_plain quorta_bench_startup_linked \
    quorta_bench_startup_module >/dev/null
  export QUORTA_BENCH_INNER=1 QUORTA_BENCH_BUILD=$build
  echo "load: $(uptime | sed 's/.*load average: //')"
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "${programs[@]}"
fi
state=$(mktemp -d)
export XDG_STATE_HOME=$state XDG_CONFIG_HOME=$state
cd "$state"
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 0.5; fi
trap 'rm -rf "$state"; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null' EXIT

cpu_ms() { # CPU time the main thread has used so far, in ms (less load-bound than the clock;
  # the workers that start with the window would blur it)
  awk '{ printf "%d", $1 / 1e6 }' /proc/"$1"/schedstat 2>/dev/null
}
to_window() { # medians of 7 starts: ms from start to the main window's caption, and CPU ms by then
  local runs=() cpus=() t0 pid
  for _ in 1 2 3 4 5 6 7; do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xwininfo -root -tree 2>/dev/null | grep -q "Quorta HTML Assist"; do sleep 0.002; done
    runs+=($((($(date +%s%N) - t0) / 1000000)))
    cpus+=("$(cpu_ms "$pid")")
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
    # A killed program leaves its recovery journal, which the next start would offer first.
    rm -rf "${state:?}"/*
  done
  echo "$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 4p) cpu_ms=$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n 4p)"
}
echo "start_to_window_ms_median stand-in_without_engine=$(to_window "$QUORTA_BENCH_BUILD/bench/quorta_bench_startup_plain")"
echo "start_to_window_ms_median stand-in_engine_linked=$(to_window "$QUORTA_BENCH_BUILD/bench/quorta_bench_startup_linked")"
for p in "${programs[@]}"; do echo "start_to_window_ms_median $p=$(to_window "$p" /NEW)"; done
for _ in 1 2 3; do
  QUORTA_BENCH_MODULE=$QUORTA_BENCH_BUILD/bench/libquorta_bench_startup_module.so \
    timeout 120 "$QUORTA_BENCH_BUILD/bench/quorta_bench_startup_plain" 2>/dev/null | tr '\n' ' '
  echo
done
helpers=()
for p in "${programs[@]}"; do [ -x "$(dirname "$p")/quorta-vorschau" ] && helpers+=("$(dirname "$p")/quorta-vorschau"); done
[ ${#helpers[@]} -eq 0 ] || /usr/bin/python3 "$here/preview_helper_start.py" "${helpers[@]}"
