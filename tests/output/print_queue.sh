#!/usr/bin/env bash
# Runs a command against a CUPS daemon of its own with one queue of Debian's cups-pdf: its own
# configuration, spool, state and logs in a temporary folder, a socket there and a port on
# loopback, so that no job reaches a printer outside this machine. The daemon is stopped and
# everything is removed at the end, whatever the command did.
# usage: print_queue.sh COMMAND [ARGS...]
# The command gets CUPS_SERVER and CUPS_SERVERROOT (so that Qt's CUPS support asks this daemon),
# QUORTA_PRINT_QUEUE and QUORTA_PRINT_DEVICE (the queue's name and device, to add it again) and
# QUORTA_PRINT_OUT (where the queue's PDFs land) and QUORTA_PRINT_SPOOL (where the daemon keeps
# each job's document, d<job>-001).
set -euo pipefail

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
for need in "$cupsd" "$lpadmin" /usr/lib/cups/backend/cups-pdf "$ppd"; do
  if [ ! -e "$need" ]; then
    echo "print_queue.sh: $need is missing (scripts/setup.sh installs cups and printer-driver-cups-pdf)" >&2
    exit 1
  fi
done
if [ "$(id -u)" != 0 ]; then
  echo "print_queue.sh: cups-pdf writes only when its daemon runs as root" >&2
  exit 1
fi

root=$(mktemp -d /tmp/quorta-cups.XXXXXX)
# The filters run as the daemon's user lp: they must reach the spool and the temporary folder.
chmod 755 "$root"
mkdir -p "$root"/{conf,spool,cache,state,log,out,pdfspool}
mkdir -m 1777 "$root/tmp"
chmod 1777 "$root/out"
instance="quorta$$"
queue="Quorta-PDF-$$"
# cups-pdf reads its settings from /etc/cups only, one file per instance of its device URI: a
# file of this run's own name, removed at the end.
pdfconf="/etc/cups/cups-pdf-$instance.conf"
pid=""

cleanup() {
  local rc=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pdfconf"
  if [ "$rc" != 0 ] && [ -s "$root/log/error_log" ]; then
    echo "--- cupsd error_log ---" >&2
    tail -n 40 "$root/log/error_log" >&2
  fi
  rm -rf "$root"
  exit "$rc"
}
trap cleanup EXIT INT TERM

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
socket="$root/cups.sock"

cat > "$root/conf/cups-files.conf" <<CONF
ServerRoot $root/conf
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/tmp
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
SystemGroup root lpadmin
CONF

cat > "$root/conf/cupsd.conf" <<CONF
LogLevel warn
Listen $socket
Listen 127.0.0.1:$port
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
# Kept after they finish, so that the test can read how the job ended and what it was sent: the
# PDF at the queue's end went through PostScript, which keeps the glyphs but not their characters.
PreserveJobHistory Yes
PreserveJobFiles Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat > "$pdfconf" <<CONF
Out $root/out
AnonDirName $root/out
Spool $root/pdfspool
Grp lp
UserUMask 0000
Label 0
TitlePref 0
CONF

"$cupsd" -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" &
pid=$!

export CUPS_SERVER="$socket" CUPS_SERVERROOT="$root/conf"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$pid" 2>/dev/null || { echo "print_queue.sh: cupsd ended at its start" >&2; exit 1; }
  sleep 0.1
done
lpstat -r | grep -q "is running" || { echo "print_queue.sh: cupsd does not answer on $socket" >&2; exit 1; }

"$lpadmin" -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" -D "Quorta PDF (Test)"
"$lpadmin" -d "$queue"

export QUORTA_PRINT_QUEUE="$queue" QUORTA_PRINT_DEVICE="cups-pdf:/$instance" QUORTA_PRINT_OUT="$root/out" QUORTA_PRINT_SPOOL="$root/spool"
set +e
"$@"
status=$?
set -e
exit "$status"
