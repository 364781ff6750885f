#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and ends the display before it returns, with
# the command's status. xvfb-run -a does not wait for its server to end: a run started right after
# could take the same display number and lose its socket when the old server removes it on its way
# out ("could not connect to display"). Here the server picks a free number itself (-displayfd).
# The command gets a session bus of its own as well (tests/private_bus.sh), and whatever it leaves
# running is ended with it. Its files go under a name of its own: the callers export theirs (work)
# to the command.
# usage: xvfb.sh "SCREEN" COMMAND [ARG...]    SCREEN as Xvfb's -screen 0 takes it, e.g. 1280x800x24
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
screen=$1
shift
own=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$own/display" >"$own/log" 2>&1 &
server=$!
end() {
  kill "$server" 2>/dev/null
  # Bounded: a server that does not end within ten seconds is killed.
  for _ in $(seq 100); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$own"
}
trap end EXIT
# A test's timeout ends it with a signal: the display goes too.
trap 'exit 143' TERM
trap 'exit 130' INT
for _ in $(seq 100); do
  [ -s "$own/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$own/display" ]; then
  echo "xvfb.sh: Xvfb did not start:" >&2
  cat "$own/log" >&2
  exit 1
fi
DISPLAY=:$(head -1 "$own/display") "$here/private_bus.sh" "$@"
