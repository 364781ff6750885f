#!/usr/bin/env bash
# Key latency through the X server (XTEST key, answer to _NET_WM_PING), keys 0.4 s apart, with the
# preview shown and without it, on generated pages; and the program's start to its first window.
#   bench/preview_x.sh [PROGRAM]     (default: build/src/quorta; about 3 minutes)
# Environment: QUORTA_BENCH_BUILD (where quorta_bench_gen and quorta_x_key_latency are, default
# build), QUORTA_BENCH_PAGES (page cache, default /tmp/quorta-bench-pages), QUORTA_BENCH_KEYS (20),
# QUORTA_KEYLOG (each key's start and time, see x_key_latency.cpp), QUORTA_BENCH_SIZES (the pages'
# sizes in kB, default "100 1000 10000"), QUORTA_BENCH_A11Y=1 (Seite laufend auf Barrierefreiheit
# prüfen switched on in the program's profile).
# As root the renderer's sandbox cannot start: set QTWEBENGINE_DISABLE_SANDBOX=1 for this run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${QUORTA_BENCH_BUILD:-$root/build}
program=$(realpath "${1:-$build/src/quorta}")
pages=${QUORTA_BENCH_PAGES:-/tmp/quorta-bench-pages}
keys=${QUORTA_BENCH_KEYS:-20}
if [ -z "${QUORTA_BENCH_INNER:-}" ]; then
  mkdir -p "$pages"
  for kb in ${QUORTA_BENCH_SIZES:-100 1000 10000}; do
    [ -s "$pages/lines-${kb}kB.htm" ] || "$build/bench/quorta_bench_gen" lines $((kb * 1000)) "$pages/lines-${kb}kB.htm"
  done
  export QUORTA_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export XDG_STATE_HOME=$state XDG_CONFIG_HOME=$state
# A window manager gives the open dialog the keys, as on a desktop.
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 0.5; fi
trap 'rm -rf "$state"; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null' EXIT

caption_shows() { xwininfo -root -tree 2>/dev/null | grep -q "$1"; }
start() { # sets pid, and ms to the first window
  local t0; t0=$(date +%s%N)
  [ -n "${QUORTA_BENCH_A11Y:-}" ] && printf '[Quorta]\nBarrierefreiheitLaufendPruefen=1\n' >"$state/quorta.ini"
  "$program" /NEW >/dev/null 2>&1 &
  pid=$!
  until caption_shows "Quorta HTML Assist"; do sleep 0.002; done
  ms=$((($(date +%s%N) - t0) / 1000000))
}
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "${state:?}"/*; }

# Resident memory in MB: the program, the preview's helper, and the web engine's processes below
# the helper, after the keys.
rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
children_of() { ps -o pid= --ppid "$1" 2>/dev/null || true; }
rss_line() {
  local page=$1 helper renderers=0 queue c
  helper=$(pgrep -P "$pid" quorta-vorschau | head -1)
  queue=$(children_of "$helper")
  while [ -n "$queue" ]; do
    set -- $queue; c=$1; shift; queue="$* $(children_of "$c")"; queue=${queue# }
    renderers=$((renderers + $(rss_of "$c")))
  done
  printf "rss %-12s program %5d MB  helper %5d MB  engine processes %5d MB\n" "$page" \
    $(($(rss_of "$pid") / 1024)) $(($(rss_of "${helper:-0}") / 1024)) $((renderers / 1024))
}

starts=()
for _ in 1 2 3 4 5 6 7; do start; starts+=("$ms"); stop; done
echo "start_to_window_ms_median=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 4p)"

printf "%-16s %-8s %8s %8s\n" page preview median max
for kb in ${QUORTA_BENCH_SIZES:-100 1000 10000}; do
  page=$pages/lines-${kb}kB.htm
  for preview in no yes; do
    start
    sleep 1
    xdotool key --clearmodifiers ctrl+o
    sleep 1
    xdotool type --delay 5 "$page"
    # The first Return closes the name field's completion list.
    sleep 0.5; xdotool key Return; sleep 0.5; xdotool key Return
    for _ in $(seq 600); do caption_shows "lines-${kb}kB" && break; sleep 0.1; done
    sleep 2
    if [ "$preview" = yes ]; then
      xdotool key F9; sleep 8
      # A page over the live limit shows only what F5 in the preview renders (the 10 MB page in
      # Windows-1252 is over 10 MiB as text); the keys then go to the main window again.
      xdotool search --name '^Vorschau$' windowactivate --sync key F5 || true
      sleep 12
    fi
    "$build/bench/quorta_x_key_latency" "lines-${kb}kB" "$keys" 120 0.4 2>/dev/null |
      awk -F= -v p="lines-${kb}kB" -v s="$preview" '{ v[$1] = $2 }
        END { printf "%-16s %-8s %8.1f %8.1f\n", p, s, v["key_median_ms"], v["key_max_ms"] }'
    [ "$preview" = yes ] && rss_line "lines-${kb}kB"
    stop
  done
done
