#!/usr/bin/env bash
# Builds the benchmark programs, generates the pages once, runs every page in a process of its own
# under one Xvfb server (real X painting) and prints a table.
#
#   bench/run.sh            the full table (about 6 minutes)
#   bench/run.sh quick      1 MB, 10 MB and the 0.3/2 MB one-line pages only
#   bench/run.sh thresholds the pages around the wrap/lexer limits only
#   bench/run.sh longlines  one-line pages of 10 KB to 10 MB, before (the text area's old
#                           settings, no guard) and after, and typed through the X server beside
#                           SciTE when it is installed (Debian package scite)
#   bench/run.sh open       the 100 MB page (Windows-1252) opened from the program's start until it
#                           answers its first key through the X server, beside the same without a
#                           page, for this program and SciTE (without wrap) in one run
#   bench/run.sh helps      the 1 MB and 100 MB pages opened with every help on, with them off and in
#                           SciTE, in one run (bench/open_all_helps.sh: answer, memory, CPU)
#
# Environment: QUORTA_BENCH_BUILD (build dir, default build-bench, outside build/), QUORTA_BENCH_PAGES (page
# cache, default /tmp/quorta-bench-pages), QUORTA_BENCH_IDLE_CAP (seconds to wait for Scintilla's
# idle wrapping, default 8), QUORTA_BENCH_RAW=1 (print the raw key=value lines too),
# QUORTA_BENCH_BEFORE (an older quorta_bench_open for a "before" row in the open table).
#
# Configurations: "auto"  = the text area as it is: wrap + HTML lexer unless the loader itself
#                           switches to large-document mode (column "L": 1 = large mode used),
#                 "large" = setLargeDocumentMode(true) right after the load (before, the loader
#                           would switch it off again for a small page),
#                 "+a11y" = Qt's plain accessible instead of QScintilla's (and annotations hidden,
#                           INSERT/DELETE notifications off), a change proposed in the report.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${QUORTA_BENCH_BUILD:-$root/build-bench}
pages=${QUORTA_BENCH_PAGES:-/tmp/quorta-bench-pages}
idle_cap=${QUORTA_BENCH_IDLE_CAP:-8}
what=${1:-full}

[ "$what" != helps ] || exec "$here/open_all_helps.sh" "${@:2}"

if [ -z "${QUORTA_BENCH_INNER:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target quorta_bench_open quorta_bench_gen >/dev/null
  case $what in longlines|open) cmake --build "$build" --target quorta_x_key_latency >/dev/null ;; esac
  mkdir -p "$pages"
  gen() { [ -s "$pages/$2" ] || "$build/bench/quorta_bench_gen" "$1" "$3" "$pages/$2"; }
  [ "$what" = longlines ] || [ "$what" = open ] || for mb in 1 2 5 10 50 100; do gen lines "lines-${mb}MB.htm" $((mb * 1000000)); done
  [ "$what" != open ] || { gen lines lines-100MB.htm 100000000; printf '<html>\r\n' > "$pages/empty.htm"; }
  [ "$what" = open ] || for kb in 10 100 300 1000 2000 10000; do gen oneline "oneline-${kb}kB.htm" $((kb * 1000)); done
  export QUORTA_BENCH_INNER=1 QUORTA_BENCH_BUILD="$build" QUORTA_BENCH_PAGES="$pages"
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

bin="$build/bench/quorta_bench_open"
out=$(mktemp -d /tmp/quorta-bench-run.XXXXXX)
trap 'rm -rf "$out"' EXIT

# Plain write of the same byte count with fsync, the yardstick for the save.
dd_ms() {
  local mb=$(( ($1 + 999999) / 1000000 )) t0 t1
  t0=$(date +%s%N)
  dd if=/dev/zero of="$out/dd.bin" bs=1M count="$mb" conv=fsync status=none
  t1=$(date +%s%N)
  rm -f "$out/dd.bin"
  echo $(( (t1 - t0) / 1000000 ))
}

run() { # page config [extra options]
  local page=$1 config=$2 args=() log
  case $config in
    auto) ;;
    large) args=(--large after) ;;
    auto+a11y) args=(--fixes on) ;;
    large+a11y) args=(--large after --fixes on) ;;
    # The position cache as Scintilla sets it, the page read without the guard.
    before) args=(--send 2514=1024) ;;
    after) args=(--guard on) ;;
  esac
  args+=("${@:3}")
  log="$out/$(basename "$page")-$config.txt"
  if ! "$bin" "$pages/$page" --idle-cap "$idle_cap" --keys 20 --key-budget 2 --save-dir "$out" "${args[@]}" \
      >"$log" 2>"$log.err"; then
    echo "file=$page" >"$log"; echo "failed=1" >>"$log"
  fi
  echo "config=$config" >>"$log"
  echo "dd_ms=$(dd_ms "$(stat -c %s "$pages/$page")")" >>"$log"
  [ -n "${QUORTA_BENCH_RAW:-}" ] && cat "$log" >&2
  row "$log"
}

row() {
  awk -F= '{ v[$1] = $2 }
    END {
      if (v["failed"]) { printf "%-20s %-10s FAILED\n", v["file"], v["config"]; exit }
      mb = v["file_bytes"] / 1e6
      base = v["base_rss_kb"] * 1024
      idle = v["idle_done"] ? sprintf("%.0f", v["idle_ms"]) : sprintf(">%.0f", v["idle_ms"])
      printf "%-20s %-10s %1d %7d %7.0f %7.0f %7.0f %8s %6.0f %6.0f %6.0f %6.0f %6.0f %5.2f %5.2f %5.2f %6.0f %5.0f %5.0f\n",
        v["file"], v["config"], v["large_after_load"], v["lines"], v["load_ms"], v["first_paint_ms"], v["key_taken_ms"], idle,
        v["open_block_ms"], v["key_median_ms"], v["key_max_ms"], v["key_end_max_ms"], v["key_block_ms"],
        (v["rss_settled_kb"] * 1024 - base) / v["file_bytes"], (v["hwm_kb"] * 1024 - base) / v["file_bytes"],
        (v["hwm_save_kb"] * 1024 - base) / v["file_bytes"], v["save_ms"], v["raw_write_ms"], v["dd_ms"]
    }' "$1"
}

if [ "$what" != open ]; then
  echo "platform: xcb on Xvfb 1920x1080x24, window 1280x960; times in ms; memory as (RSS - RSS before the load) / file bytes"
  echo "open: load = readDocument; paint = first paint done; key = posted key handled; idle = Scintilla idle work done (> = still busy at cap)"
  echo "block = worst wait of a posted event during open / typing; keys: 20 per place at start, middle, end, each with its repaint"
  printf "%-20s %-10s %1s %7s %7s %7s %7s %8s %6s %6s %6s %6s %6s %5s %5s %5s %6s %5s %5s\n" \
    page config L lines load paint key idle oblock kmed kmax kendmx kblock rss peak pksave save raw dd
  printf -- '-%.0s' {1..150}; echo
fi

# Types keys into a window through the X server and times each to its _NET_WM_PING answer.
xkeys() { # window-name-part [keys]
  "$build/bench/quorta_x_key_latency" "$1" "${2:-10}" 120 2>/dev/null | awk -F= '{ v[$1] = $2 }
    END { if (v["key_n"]) printf "%7.1f %7.1f", v["key_median_ms"], v["key_max_ms"]; else printf "%7s %7s", "-", "-" }'
}

# Milliseconds from the start of a program until its window (named like $1) is there and answers
# the X server (idle), and its resident memory then in MB.
ready() { # window-name-part command...
  local name=$1 t0 t1 pid rss
  shift
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  "$build/bench/quorta_x_key_latency" "$name" 0 120 >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  rss=$(awk '/VmRSS/ { print int($2 / 1024) }' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$(( (t1 - t0) / 1000000 )) $rss"
}

if [ "$what" = open ]; then
  echo "open of lines-100MB.htm (Windows-1252): from the start until its window answers; net = minus the"
  echo "same program with a page of one line; memory = resident above that; three rounds, alternating"
  printf "%-22s %8s %8s %8s %8s\n" program start+page start net "MB above"
  for round in 1 2 3; do
    for who in ${QUORTA_BENCH_BEFORE:+before} quorta scite; do
      if [ "$who" != scite ]; then
        # The program's own accessible (--a11y plain): QScintilla's costs a walk to the caret.
        program=$bin
        [ "$who" = quorta ] || program=$QUORTA_BENCH_BEFORE
        full=$(ready "quorta_bench_open lines-100MB.htm" "$program" "$pages/lines-100MB.htm" --guard on --a11y plain --serve 600)
        none=$(ready "quorta_bench_open empty.htm" "$program" "$pages/empty.htm" --guard on --a11y plain --serve 600)
      elif command -v scite >/dev/null; then
        full=$(ready lines-100MB.htm scite -wrap=0 -save.session=0 -load.on.activate=0 "$pages/lines-100MB.htm")
        none=$(ready empty.htm scite -wrap=0 -save.session=0 -load.on.activate=0 "$pages/empty.htm")
      else
        continue
      fi
      set -- $full $none
      printf "%-22s %8d %8d %8d %8d\n" "$who (round $round)" "$1" "$3" $(( $1 - $3 )) $(( $2 - $4 ))
    done
  done
  exit 0
fi

if [ "$what" = longlines ]; then
  for kb in 10 100 300 1000 2000 10000; do
    page=oneline-${kb}kB.htm
    if [ "$kb" -ge 2000 ]; then
      run "$page" before --min-keys 1 --key-budget 0
    else
      run "$page" before
    fi
    run "$page" after
  done
  echo
  echo "Bearbeiten › Lange Zeilen umbrechen on the page read as it is: command ms (with the repaint), breaks,"
  echo "the command's peak memory above what the page held before it / file bytes"
  for kb in 1000 2000 10000; do
    page=oneline-${kb}kB.htm
    "$bin" "$pages/$page" --send 2514=1024 --break-lines on --keys 1 --min-keys 1 --key-budget 0 --save-dir "$out" \
      2>/dev/null | awk -F= -v page="$page" '{ v[$1] = $2 }
        END { printf "%-20s %8.0f ms %8d breaks %6.2f\n", page, v["break_ms"], v["breaks"],
              (v["hwm_break_kb"] - v["rss_before_break_kb"]) * 1024 / v["file_bytes"] }'
  done
  echo
  echo "typed through the X server (XTEST, then a _NET_WM_PING round trip; 10 keys at the end of the page): median, max in ms"
  printf "%-20s %15s %15s %15s\n" page "quorta before" "quorta after" "SciTE (wrap)"
  for kb in 10 100 300 1000 2000 10000; do
    page=oneline-${kb}kB.htm
    # Seconds per key before: three keys are enough there.
    n=10; [ "$kb" -ge 2000 ] && n=3
    "$bin" "$pages/$page" --send 2514=1024 --serve 600 >/dev/null 2>&1 &
    ours=$!
    b=$(xkeys "quorta_bench_open $page" "$n")
    kill "$ours" 2>/dev/null; wait "$ours" 2>/dev/null || true
    "$bin" "$pages/$page" --guard on --serve 600 >/dev/null 2>&1 &
    ours=$!
    q=$(xkeys "quorta_bench_open $page")
    kill "$ours" 2>/dev/null; wait "$ours" 2>/dev/null || true
    s="      -       -"
    if command -v scite >/dev/null; then
      scite -wrap=1 -position.width=1280 -position.height=960 -save.session=0 -load.on.activate=0 \
        "$pages/$page" >/dev/null 2>&1 &
      peer=$!
      s=$(xkeys "$page")
      kill "$peer" 2>/dev/null; wait "$peer" 2>/dev/null || true
    fi
    printf "%-20s %15s %15s %15s\n" "$page" "$b" "$q" "$s"
  done
  exit 0
fi

if [ "$what" = thresholds ]; then
  table=()
elif [ "$what" = quick ]; then
  table=(lines-1MB.htm lines-10MB.htm oneline-300kB.htm oneline-2000kB.htm)
else
  table=(lines-1MB.htm lines-10MB.htm lines-50MB.htm lines-100MB.htm oneline-300kB.htm oneline-2000kB.htm oneline-10000kB.htm)
fi
for page in "${table[@]+"${table[@]}"}"; do
  case $page in
    oneline-10000kB.htm)
      # About 10 s per key: one key per place, one configuration.
      run "$page" auto+a11y --min-keys 1 --key-budget 0 ;;
    lines-1MB.htm)
      run "$page" auto; run "$page" large; run "$page" auto+a11y; run "$page" large+a11y ;;
    *)
      # The loader picks large-document mode itself for these; forcing it would repeat the row.
      run "$page" auto; run "$page" auto+a11y ;;
  esac
done

if [ "$what" != quick ]; then

  echo "thresholds: total size and longest line"
  for page in lines-2MB.htm lines-5MB.htm oneline-10kB.htm oneline-100kB.htm; do
    run "$page" auto+a11y
    run "$page" large+a11y
  done
  run oneline-1000kB.htm auto+a11y --min-keys 1 --key-budget 0
fi
