#!/usr/bin/env bash
# Runs a command with a session bus of its own and ends, before it returns, everything the command
# started. Without an address in the environment, libdbus autolaunches a bus (dbus-launch, where
# dbus-x11 is installed, as on any desktop) that outlives the test, and whatever waits for the
# program's children (strace -f, a pipe) waits for that bus for ever.
# usage: private_bus.sh COMMAND [ARG...]
set -uo pipefail
own=$(mktemp -d)
command -v dbus-daemon >/dev/null || { echo "private_bus.sh: dbus-daemon missing (scripts/setup.sh installs it)" >&2; exit 1; }
dbus-daemon --session --nofork --nopidfile --address="unix:path=$own/bus" --print-address=3 \
  3>"$own/address" >"$own/log" 2>&1 &
bus=$!
group=""
stop() { # stop PID: TERM, up to five seconds, then KILL; PID may be a process group (-PID)
  kill -TERM -- "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 -- "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL -- "$1" 2>/dev/null
}
end() {
  [ -n "$group" ] && stop "-$group"
  stop "$bus"
  wait "$bus" 2>/dev/null
  rm -rf "$own"
}
trap end EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
for _ in $(seq 100); do
  [ -s "$own/address" ] && break
  kill -0 "$bus" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$own/address" ]; then
  echo "private_bus.sh: the session bus did not start:" >&2
  cat "$own/log" >&2
  exit 1
fi
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$own/address")
# A process group of its own, so that the end reaches what the command left running.
setsid "$@" &
group=$!
wait "$group"
