#!/bin/sh
# Runs keyring_test in a private session bus with a gnome-keyring-daemon of its own, unlocked
# here, in a home folder of its own; then once without any keyring. The password kept must be in
# no file of that home in the clear.
set -eu
test_binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
QUORTA_TEST_PASSWORD="Pw-$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')"
export QUORTA_TEST_PASSWORD
status=0
dbus-run-session -- sh -c '
  set -eu
  # The keyring'"'"'s own unlock password, not the one it keeps.
  eval "$(printf "%s" "schluesselbund" | gnome-keyring-daemon --unlock --components=secrets)"
  QUORTA_KEYRING_STEP=write "$1"
  QUORTA_KEYRING_STEP=write "$1" >/dev/null   # a second write replaces the first
  QUORTA_KEYRING_STEP=read "$1"
' sh "$test_binary" >"$home/out" 2>&1 || status=1
# A bus without any keyring on it.
dbus-run-session --config-file="$(dirname "$0")/no_services.conf" -- env QUORTA_KEYRING_STEP=none "$test_binary" >>"$home/out" 2>&1 || status=1
sed "s/$QUORTA_TEST_PASSWORD/<Passwort>/g" "$home/out"
if grep -qF "$QUORTA_TEST_PASSWORD" "$home/out"; then
  echo "the password is in the output"
  status=1
fi
rm "$home/out"
if grep -rqF "$QUORTA_TEST_PASSWORD" "$home"; then
  echo "the password is in a file of the home folder in the clear"
  status=1
fi
exit $status
