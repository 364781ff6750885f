#!/usr/bin/env bash
# Opens the generator's 1 MB and 100 MB pages (Windows-1252) in the program with every help on
# (page check, spelling, tag help; the preview hidden, as it starts), in the same program with the
# page check and spelling off, and in SciTE without wrap, in one run under one X server, taking
# turns. The program opens the page as a user does (Ctrl+O, the name typed, Enter); SciTE is given
# it on its command line. Per row:
#   answer  ms from Enter (SciTE: from its start) until the window answers the X server
#   peak    the most resident memory the process had (VmHWM), MB
#   settled resident memory once the process has been idle for 2 s (at most 40 s after Enter), MB
#   idle    ms from Enter until the processor is idle for good within the first 10 s (no 100 ms
#           with over 10 ms of its CPU time after it)
#   cpu     CPU seconds of the process in the first 10 s after Enter (SciTE: after its start)
#
#   bench/open_all_helps.sh [ROUNDS]     (default 2; rows of one page take turns within a round)
#
# Environment: QUORTA_BENCH_BUILD (the build whose src/quorta and bench/ are used, default
# build-bench), QUORTA_BENCH_BEFORE (another build's directory: its program gets rows "before"),
# QUORTA_BENCH_PAGES (page cache, default /tmp/quorta-bench-pages), QUORTA_SCITE (SciTE's command,
# default scite; its rows are left out when there is none).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${QUORTA_BENCH_BUILD:-$root/build-bench}
pages=${QUORTA_BENCH_PAGES:-/tmp/quorta-bench-pages}
rounds=${1:-2}
scite=${QUORTA_SCITE:-scite}

if [ -z "${QUORTA_BENCH_INNER:-}" ]; then
  if [ ! -x "$build/src/quorta" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" --target quorta quorta_bench_gen quorta_x_key_latency >/dev/null || exit 1
  mkdir -p "$pages"
  for mb in 1 100; do
    [ -s "$pages/lines-${mb}MB.htm" ] || "$build/bench/quorta_bench_gen" lines $((mb * 1000000)) "$pages/lines-${mb}MB.htm"
  done
  export QUORTA_BENCH_INNER=1 QUORTA_BENCH_BUILD="$build" QUORTA_BENCH_PAGES="$pages"
  exec "$root/tests/xvfb.sh" 1920x1080x24 "$0" "$@"
fi

latency=$build/bench/quorta_x_key_latency
work=$(mktemp -d /tmp/quorta-bench-helps.XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
kb() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

# Samples the process every 100 ms from t0 (ms) on and prints the row's figures after "answer".
measure() { # pid t0 answer ticks-at-t0
  local pid=$1 t0=$2 answer=$3 ticks0=$4 t tk rss last_busy=$3 prev cpu10="" quiet_since settled="" peak
  prev=$(ticks "$pid")
  quiet_since=$(now_ms)
  while :; do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || break
    t=$(( $(now_ms) - t0 ))
    tk=$(ticks "$pid")
    rss=$(kb "$pid" VmRSS)
    # One tick is 10 ms of CPU time.
    if [ $(( tk - prev )) -gt 1 ]; then
      [ "$t" -le 10000 ] && last_busy=$t
      quiet_since=$(now_ms)
    fi
    prev=$tk
    [ -z "$cpu10" ] && [ "$t" -ge 10000 ] && cpu10=$(( tk - ticks0 ))
    if [ -n "$cpu10" ] && { [ $(( $(now_ms) - quiet_since )) -ge 2000 ] || [ "$t" -ge 40000 ]; }; then
      settled=$rss
      break
    fi
  done
  peak=$(kb "$pid" VmHWM)
  printf "%7s %6d %7d %6d %6.2f\n" "$answer" $(( ${peak:-0} / 1024 )) $(( ${settled:-0} / 1024 )) "$last_busy" \
    "$(echo "${cpu10:-0}" | awk '{ print $1 / 100 }')"
}

# The program at $1 with the helps on or off, opening the page as a user does.
quorta_row() { # program on|off page
  local program=$1 helps=$2 page=$3 home pid w t0 t1 ticks0
  home=$(mktemp -d "$work/home.XXXXXX")
  mkdir -p "$home/.config"
  if [ "$helps" = off ]; then
    printf '[Quorta]\nSeiteLaufendPruefen=0\n[Rechtschreibung]\nPruefen=0\n' >"$home/.config/quorta.ini"
  fi
  HOME=$home XDG_CONFIG_HOME=$home/.config "$program" /NEW >/dev/null 2>&1 &
  pid=$!
  "$latency" "Assistent (Unbenannt)" 0 60 >/dev/null 2>&1
  sleep 1
  w=$(xdotool search --name "Assistent \(Unbenannt\)" | head -1)
  xdotool windowfocus --sync "$w" key ctrl+o
  w=$(xdotool search --sync --name "Dokument öffnen" | head -1)
  xdotool windowfocus --sync "$w"
  sleep 0.5
  xdotool type --delay 0 "$pages/$page"
  sleep 0.3
  ticks0=$(ticks "$pid")
  t0=$(now_ms)
  xdotool key Return
  "$latency" "$page)" 0 120 >/dev/null 2>&1
  t1=$(now_ms)
  measure "$pid" "$t0" $(( t1 - t0 )) "$ticks0"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rm -rf "$home"
}

scite_row() { # page
  local page=$1 home pid t0 t1
  home=$(mktemp -d "$work/home.XXXXXX")
  t0=$(now_ms)
  HOME=$home "$scite" -wrap=0 -save.session=0 -load.on.activate=0 "$pages/$page" >/dev/null 2>&1 &
  pid=$!
  "$latency" "$page" 0 120 >/dev/null 2>&1
  t1=$(now_ms)
  measure "$pid" "$t0" $(( t1 - t0 )) 0
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rm -rf "$home"
}

echo "pages opened with every help on (check, spelling, tag help; preview hidden), the helps off, SciTE -wrap=0"
printf "%-16s %-24s %7s %6s %7s %6s %6s\n" page program answer peak settled idle cpu
for page in lines-1MB.htm lines-100MB.htm; do
  for round in $(seq "$rounds"); do
    for who in ${QUORTA_BENCH_BEFORE:+before} after after-helps-off scite; do
      case $who in
        before) row=$(quorta_row "$QUORTA_BENCH_BEFORE/src/quorta" on "$page") ;;
        after) row=$(quorta_row "$build/src/quorta" on "$page") ;;
        after-helps-off) row=$(quorta_row "$build/src/quorta" off "$page") ;;
        scite)
          command -v "$scite" >/dev/null || continue
          row=$(scite_row "$page") ;;
      esac
      printf "%-16s %-24s %s\n" "$page" "$who ($round)" "$row"
    done
  done
done
