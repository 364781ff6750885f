#!/usr/bin/env bash
# Packs the build as a Debian package, unpacks it into a temporary folder, checks the installed
# layout and the desktop files, and starts the unpacked program with /NEW on a virtual display.
# usage: install_test.sh BUILD-DIR PROGRAM-TEST-SCRIPT
set -euo pipefail
build=$1 check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# Packs into the temporary folder so that the build tree gets no package files.
if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; fail "cpack -G DEB"
fi
debs=("$work"/pack/*.deb)
[ -f "${debs[0]}" ] || fail "no .deb in $work/pack"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# dpkg-shlibdeps found the libraries the program links against.
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks the Qt libraries"
grep -q 'libqscintilla2-qt6' <<<"$depends" || fail "Depends lacks QScintilla"
grep -q 'libqt6svg6' <<<"$depends" || fail "Depends lacks the SVG icon engine"

dpkg-deb -x "$deb" "$work/root"
prefix=$work/root/usr
[ -x "$prefix/bin/quorta" ] || fail "bin/quorta missing"
for f in quorta.qhc quorta.qch; do
  [ -f "$prefix/share/quorta/$f" ] || fail "share/quorta/$f missing"
  [ ! -e "$prefix/bin/$f" ] || fail "$f lies in bin/"
done
desktop=$prefix/share/applications/org.quorta.Quorta.desktop
metainfo=$prefix/share/metainfo/org.quorta.Quorta.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/quorta.svg
for f in "$desktop" "$metainfo" "$icon"; do [ -f "$f" ] || fail "$f missing"; done
grep -qx 'Exec=quorta' "$desktop" || fail "Exec is not plain quorta"
grep -qx 'Icon=quorta' "$desktop" || fail "Icon is not quorta"
! grep -q '^MimeType=' "$desktop" || fail "the desktop entry claims file types"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  echo "desktop entry valid"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metainfo not validated"
fi

# The unpacked program finds its help where it looks after its own folder.
[ -f "$prefix/bin/../share/quorta/quorta.qhc" ] || fail "help collection not beside bin/"
"$check" "$prefix/bin/quorta" "Quorta HTML Assistent (Unbenannt)" /NEW

# Depends names everything the program opens at run time.
depends_test=$(dirname "$0")/depends_test.sh
"$depends_test" "$deb"

# The check itself, on the package with its Depends edited: what it must find, and the virtual
# packages and alternatives it must accept.
edited() { # edited NAME SED-SCRIPT: path of the package with the script applied to Depends
  dpkg-deb -R "$deb" "$work/$1"
  sed -i "/^Depends:/ { $2 }" "$work/$1/DEBIAN/control"
  dpkg-deb -b "$work/$1" "$work/$1.deb" >/dev/null
  echo "$work/$1.deb"
}
names=(without-translations without-sqlite virtual-and-alternative)
edits=("s/qt6-translations-l10n, //"
       "s/libqt6sql6-sqlite, //"
       "s/libqt6core6 ([^)]*)/qt6-base-abi/; s/fonts-liberation | fonts-liberation2/fonts-liberation2 | fonts-liberation/")
expected=("MISSING: /usr/share/qt6/translations/qtbase_de.qm (Qt data or translation) comes from qt6-translations-l10n, which Depends does not name"
          "MISSING: /usr/lib/x86_64-linux-gnu/qt6/plugins/sqldrivers/libqsqlite.so (Qt plugin) comes from libqt6sql6-sqlite, which Depends does not name"
          "every library and file the program opened comes with Depends")
for i in "${!names[@]}"; do
  variant=$(edited "${names[$i]}" "${edits[$i]}")
  status=0
  "$depends_test" "$variant" >"$work/${names[$i]}.log" 2>&1 || status=$?
  if ! grep -qxF "${expected[$i]}" "$work/${names[$i]}.log" \
     || { [[ ${expected[$i]} == MISSING* ]] && [ "$status" -eq 0 ]; } \
     || { [[ ${expected[$i]} != MISSING* ]] && [ "$status" -ne 0 ]; }; then
    cat "$work/${names[$i]}.log"; fail "the Depends check on the package ${names[$i]}"
  fi
  echo "Depends check ${names[$i]}: as expected"
done
