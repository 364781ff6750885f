#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need (only the missing ones)
# and configures and builds into build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libqscintilla2-qt6-l10n qt6-translations-l10n
  libgl-dev libvulkan-dev fonts-liberation
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-tools-dev qt6-documentation-tools libqt6help6 libqt6svg6 libqt6sql6-sqlite
  libhunspell-dev hunspell-en-us
  # The German dictionaries: either the plain ones or the LibreOffice (frami) ones, which Debian
  # does not install beside each other; see the choice below. The medical terms join either.
  hunspell-de-med
  desktop-file-utils appstream dpkg-dev file
  xvfb xauth x11-utils poppler-utils libxtst-dev
  clang libclang-rt-14-dev
  qt6-base-private-dev
  strace xdotool
  # Printing: CUPS for the queue's state, and the print tests' own daemon with a cups-pdf queue.
  libcups2-dev cups cups-client printer-driver-cups-pdf ghostscript zlib1g-dev
  qt6-webengine-dev libqt6webenginecore6-bin libqt6webengine6-data
  libtidy-dev
  # The tokenizer beside an independent reading of HTML.
  python3-html5lib
  # The preview's accessibility test: a private session bus, the AT-SPI bus, and its Python reader.
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
  # As on any desktop: a bus autolaunched for a program without one. The tests give each program
  # a bus of its own (tests/private_bus.sh), which this keeps them honest about.
  dbus-x11
  # Tests only: Java for the Nu Html Checker, the page check's reference in tests/check/nu_compare.py.
  default-jre-headless
)

# Each German dictionary as this machine has it, frami or plain; the plain one where it has neither.
for region in de at ch; do
  if dpkg-query -W -f='${Status}' "hunspell-de-$region-frami" 2>/dev/null | grep -q "install ok installed"; then
    packages+=("hunspell-de-$region-frami")
  else
    packages+=("hunspell-de-$region")
  fi
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Tests only: the Nu Html Checker (npm package vnu-jar, pinned, checked) into a cache outside the
# repository; without npm the comparison test says it was skipped.
if command -v npm >/dev/null; then
  "$here/scripts/fetch_vnu.sh" >/dev/null
else
  echo "npm fehlt: der Vergleich der Seitenprüfung mit dem Nu Html Checker wird übersprungen" >&2
fi
# axe-core (MPL-2.0), the engine of the accessibility check, which the preview helper runs on the
# rendered page: the version pinned in scripts/axe-core.pin, fetched with npm, checked against its
# checksum and kept in a cache outside the tree; the build installs it with the helper.
read -r axe_version axe_integrity < "$here/scripts/axe-core.pin"
axe_dir=${XDG_CACHE_HOME:-$HOME/.cache}/quorta/axe-core-$axe_version
if [ ! -f "$axe_dir/package/axe.min.js" ]; then
  axe_tmp=$(mktemp -d)
  (cd "$axe_tmp" && npm pack --silent "axe-core@$axe_version" >/dev/null)
  axe_got="sha512-$(openssl dgst -sha512 -binary "$axe_tmp/axe-core-$axe_version.tgz" | base64 -w0)"
  if [ "$axe_got" != "$axe_integrity" ]; then
    echo "axe-core $axe_version: the checksum is $axe_got, not $axe_integrity" >&2
    exit 1
  fi
  mkdir -p "$axe_dir"
  tar -xzf "$axe_tmp/axe-core-$axe_version.tgz" -C "$axe_dir"
  rm -rf "$axe_tmp"
fi

build=${QUORTA_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DQUORTA_AXE_DIR="$axe_dir/package" ${QUORTA_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
