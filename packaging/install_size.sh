#!/usr/bin/env bash
# What `apt install ./quorta_*.deb` pulls in on Debian 12 systems other than this one: apt simulates
# the install against a made-up dpkg status (nothing is installed or fetched), from the package
# lists this machine has. Prints the count and sizes of the packages apt would fetch.
#   minimal: the packages of priority required and important, as apt resolves them
#   desktop: minimal and an Xfce desktop (task-xfce-desktop with its Recommends)
# usage: packaging/install_size.sh DEB
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
apt-cache dumpavail >"$work/avail"

# status NAMES-FILE: the archive's stanzas of those packages, marked installed.
status() {
  awk -v names="$1" '
    BEGIN { while ((getline l < names) > 0) want[l] = 1; RS = ""; FS = "\n" }
    {
      name = ""; arch = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^Package: /) name = substr($i, 10)
        if ($i ~ /^Architecture: /) arch = substr($i, 15)
      }
      if (!(name in want) || (name in seen) || (arch != "amd64" && arch != "all")) next
      seen[name] = 1
      for (i = 1; i <= NF; i++) { print $i; if ($i ~ /^Package: /) print "Status: install ok installed" }
      print ""
    }' "$work/avail"
}
# simulate STATUS ARGS...: the names apt would newly install.
simulate() {
  local state=$1; shift
  apt-get -s -o Dir::State::status="$state" install "$@" 2>/dev/null \
    | awk '/^Inst / {sub(/:.*/, "", $2); print $2}' | sort -u
}
# report LABEL NAMES-FILE: count and sizes of those packages in the archive.
report() {
  awk -v names="$2" -v label="$1" '
    BEGIN { while ((getline l < names) > 0) want[l] = 1; RS = ""; FS = "\n" }
    {
      name = ""; size = 0; installed = 0
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^Package: /) name = substr($i, 10)
        if ($i ~ /^Size: /) size = substr($i, 7)
        if ($i ~ /^Installed-Size: /) installed = substr($i, 17)
      }
      if (!(name in want) || (name in seen)) next
      seen[name] = 1; count++; download += size; disk += installed
    }
    END { printf "%-34s %4d packages, %6.1f MB to fetch, %6.1f MB on disk\n", label ":", count, download / 1e6, disk / 1024 }
  ' "$work/avail"
}

: >"$work/empty"
awk 'BEGIN { RS = ""; FS = "\n" } /\nPriority: (required|important)(\n|$)/ {
       for (i = 1; i <= NF; i++) if ($i ~ /^Package: /) print substr($i, 10) }' "$work/avail" \
  | sort -u >"$work/base"
simulate "$work/empty" $(cat "$work/base") >"$work/minimal.names"
status "$work/minimal.names" >"$work/minimal"
{ cat "$work/minimal.names"; simulate "$work/minimal" task-xfce-desktop; } | sort -u >"$work/desktop.names"
status "$work/desktop.names" >"$work/desktop"

for system in minimal desktop; do
  simulate "$work/$system" "$deb" | grep -vx "$(dpkg-deb -f "$deb" Package)" >"$work/$system.quorta" || true
  report "$system" "$work/$system.quorta"
  simulate "$work/$system" --no-install-recommends "$deb" | grep -vx "$(dpkg-deb -f "$deb" Package)" \
    >"$work/$system.quorta-nr" || true
  report "$system, --no-install-recommends" "$work/$system.quorta-nr"
done
echo "the package itself: $(du -k "$deb" | cut -f1) kB to fetch, $(dpkg-deb -f "$deb" Installed-Size) kB on disk"
