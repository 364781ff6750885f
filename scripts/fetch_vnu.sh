#!/usr/bin/env bash
# Fetches the Nu Html Checker (vnu.jar, npm package vnu-jar) at a pinned version into a cache
# outside the repository, checked against the registry's sha512; the page check's comparison test
# (tests/check/nu_compare.py) runs it with Java. Tests only: the program never needs it.
# Prints the jar's path.
set -euo pipefail
version=26.10.12
integrity='sha512-Zg67G1zM28UGEVIOSn1ns6rFSZ6JVI/FNXhw+UJaXM02AQcDE84arp/b5c0OFrvzsgd/VcmpAd9B4hX38BeZvA=='
cache=${QUORTA_VNU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorta/vnu-$version}
jar=$cache/package/build/dist/vnu.jar
# --where: only where it is (the test asks, and never fetches).
if [ "${1:-}" = --where ]; then
  echo "$jar"
  exit 0
fi
if [ ! -f "$jar" ]; then
  mkdir -p "$cache"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && npm pack --silent "vnu-jar@$version" >/dev/null)
  tarball=$work/vnu-jar-$version.tgz
  got="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
  if [ "$got" != "$integrity" ]; then
    echo "vnu-jar $version: checksum does not match ($got)" >&2
    exit 1
  fi
  tar -xzf "$tarball" -C "$cache"
fi
echo "$jar"
