#!/usr/bin/env bash
# Sets up what is missing, builds with the sanitizers, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A build of its own, so that the editor started by run.sh stays without the sanitizers.
export QUORTA_BUILD_DIR="$here/build/sanitized"
export QUORTA_CMAKE_ARGS="-DQUORTA_SANITIZE=ON ${QUORTA_CMAKE_ARGS:-}"
"$here/scripts/setup.sh"
cd "$QUORTA_BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# The web engine does not run under the sanitizers: the preview's window tests (label webengine)
# are built and run in a second build without them; its logic is tested above.
# Only what those tests need is built there.
cmake -S "$here" -B "$here/build/plain" -G Ninja -DQUORTA_SANITIZE=OFF -DQUORTA_BENCH=OFF
cmake --build "$here/build/plain" --parallel "$(nproc)" --target preview_window_test preview_menu_test preview_engine_test quorta-vorschau
(cd "$here/build/plain" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L webengine)
# Then each fuzz target for a minute from its seed corpus; a crash it finds joins the corpus.
if command -v clang++ >/dev/null; then
  "$here/fuzz/run.sh" "${QUORTA_FUZZ_SECONDS:-60}"
fi
