#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each for SECONDS (default 60) from a
# copy of its seed corpus, so the tree stays clean. A crash, leak or hang found is copied into
# fuzz/corpus/<target>/, where the replay tests of the normal build pick it up, and the run fails.
# Meanwhile the HTML tokenizer reads random pages beside html5lib for as long; a page the two read
# differently joins the tokenizer's seeds, which the normal build's comparison test reads too.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${QUORTA_FUZZ_BUILD_DIR:-$root/build/fuzz}
targets=(file_round_trip command_sequences page_settings preview_marks pane_wire journal_reader tag_closing typing_helps page_check word_splitter html_tokenizer known_hosts css_tokenizer site_links axe_result css_colouring)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}" html_token_dump

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen

# All targets at once: each is one process, and the whole run then takes SECONDS, not three times.
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/found"
  cp "$here/corpus/$t/"* "$work/$t/corpus/"
  args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$work/$t/found/")
  [ -f "$here/$t.dict" ] && args+=(-dict="$here/$t.dict")
  (
    cd "$work/$t"
    start=$(date +%s)
    status=0
    "$build/fuzz_$t" "${args[@]}" corpus >log 2>&1 || status=$?
    echo $(($(date +%s) - start)) >seconds
    echo "$status" >status
  ) &
done
# Beside them, the tokenizer against html5lib on random pages for as long (Debian's python3-html5lib);
# a page read differently joins the tokenizer's seeds.
compare=$root/tests/html/html5lib_compare.py
(
  status=0
  /usr/bin/python3 "$compare" "$build/html_token_dump" "$here/corpus/html_tokenizer" --seconds "$seconds" \
    >"$work/html5lib.log" 2>&1 || status=$?
  echo "$status" >"$work/html5lib.status"
) &
wait

failed=0
printf '%-20s %12s %8s  %s\n' target executions seconds result
for t in "${targets[@]}"; do
  log="$work/$t/log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # libFuzzer's own count of seconds; the process's, should it have stopped early.
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  secs=${secs:-$(cat "$work/$t/seconds")}
  # What libFuzzer keeps when it stops; a slow unit it merely reports is no failure.
  found=()
  for f in "$work/$t/found/"{crash,leak,timeout,oom}-*; do
    [ -e "$f" ] && found+=("$f")
  done
  if [ "$(cat "$work/$t/status")" = 0 ] && [ ${#found[@]} = 0 ]; then
    result=ok
  else
    result=FAILED
    failed=1
    for f in "${found[@]}"; do
      cp "$f" "$here/corpus/$t/"
      result="$result, kept fuzz/corpus/$t/$(basename "$f")"
    done
    # The fuzzer's own account of what went wrong.
    grep -v '^#' "$log" | tail -40 >&2
  fi
  printf '%-20s %12s %8s  %s\n' "$t" "${runs:-?}" "${secs:-?}" "$result"
done
pages=$(sed -n 's/^\([0-9]*\) of \([0-9]*\) random pages read alike.*/\2/p' "$work/html5lib.log")
if [ "$(cat "$work/html5lib.status")" = 0 ]; then
  result=ok
else
  result=FAILED
  ! grep -q '^  kept as ' "$work/html5lib.log" || result="FAILED, kept in fuzz/corpus/html_tokenizer/"
  failed=1
  tail -40 "$work/html5lib.log" >&2
fi
printf '%-20s %12s %8s  %s\n' html5lib_compare "${pages:-?}" "$seconds" "$result"
exit "$failed"
