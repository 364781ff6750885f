#!/usr/bin/env bash
# Sets up what is missing, builds with the sanitizers, and runs every test. At the end it says how
# long each stage took and which tests took longest.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A build of its own, so that the editor started by run.sh stays without the sanitizers.
export QUORTA_BUILD_DIR="$here/build/sanitized"
export QUORTA_CMAKE_ARGS="-DQUORTA_SANITIZE=ON ${QUORTA_CMAKE_ARGS:-}"
logs=$(mktemp -d)
stages=()
report() {
  local status=$?
  set +e
  echo
  echo "== stages =="
  printf '%s\n' "${stages[@]}"
  # ctest prints "  1/120 Test  #12: name ......   Passed    3.21 sec" for each test.
  if ls "$logs"/ctest-*.log >/dev/null 2>&1; then
    echo "== slowest tests =="
    for log in "$logs"/ctest-*.log; do
      run=${log##*/ctest-}
      sed -n "s/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec\$/\2 \1 (${run%.log})/p" "$log"
    done | sort -rn | awk 'NR <= 10 {printf "%8.1f s  %s %s\n", $1, $2, $3}'
  fi
  rm -rf "$logs"
  exit "$status"
}
trap report EXIT
stage() { # stage NAME COMMAND...: runs it and keeps its time
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  stages+=("$(printf '%6d s  %s%s' $((SECONDS - start)) "$name" "$([ $status = 0 ] || echo " (failed: $status)")")")
  return $status
}
ctest_logged() { # ctest_logged NAME DIR ARGS...
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@") 2>&1 | tee "$logs/ctest-$name.log"
}

stage "packages and the sanitized build" "$here/scripts/setup.sh"
stage "tests (sanitized build)" ctest_logged sanitized "$QUORTA_BUILD_DIR"
# The web engine does not run under the sanitizers: the preview's window tests (label webengine)
# are built and run in a second build without them; its logic is tested above.
# Only what those tests need is built there.
plain() {
  cmake -S "$here" -B "$here/build/plain" -G Ninja -DQUORTA_SANITIZE=OFF -DQUORTA_BENCH=OFF >/dev/null &&
    cmake --build "$here/build/plain" --parallel "$(nproc)" --target preview_window_test preview_menu_test preview_engine_test accessibility_check_test accessibility_menu_test checktool_accessibility_test quorta-pruefen quorta-vorschau
}
stage "the build without sanitizers" plain
stage "the web engine's tests" ctest_logged webengine "$here/build/plain" -L webengine
# Then each fuzz target for a minute from its seed corpus; a crash it finds joins the corpus.
if command -v clang++ >/dev/null; then
  stage "fuzzing" "$here/fuzz/run.sh" "${QUORTA_FUZZ_SECONDS:-60}"
fi
