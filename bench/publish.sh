#!/usr/bin/env bash
# Publishing's speed: a site of 200 files, 20 MB, to a local sshd (tests/publish/servers.py),
# through our engine and through OpenSSH's `sftp -b` with the same files, in turns, ROUNDS times
# (default 3); then the second upload with nothing changed. Wall-clock times in ms.
# usage: bench/publish.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-3}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec /usr/bin/python3 "$here/../tests/publish/servers.py" --sshd -- /bin/bash -c '
set -euo pipefail
build=$1; rounds=$2
work=$(mktemp -d); trap "rm -rf $work" EXIT
site=$work/site
for i in $(seq 0 199); do
  d=$site/ordner$((i % 10)); mkdir -p "$d"
  head -c 100000 /dev/urandom >"$d/datei $i.htm"
done
echo "[127.0.0.1]:$QUORTA_TEST_SSH_PORT $QUORTA_TEST_SSH_HOSTKEY" | cut -d" " -f1-3 >"$work/known_hosts"
export QUORTA_BENCH_KNOWN_HOSTS=$work/known_hosts
# The same puts for sftp, into a fresh folder each time.
batch() {
  echo "mkdir $1"
  for j in $(seq 0 9); do echo "mkdir $1/ordner$j"; done
  (cd "$site" && find . -type f | sed "s|^\./||" | while read -r f; do echo "put \"$site/$f\" \"$1/$f\""; done)
}
ours=(); theirs=()
for r in $(seq 1 "$rounds"); do
  batch "sftp$r" >"$work/batch"
  s=$(date +%s%N)
  sftp -q -b "$work/batch" -i "$QUORTA_TEST_SSH_KEY" -P "$QUORTA_TEST_SSH_PORT" \
       -o UserKnownHostsFile="$work/known_hosts" -o BatchMode=yes quortatest@127.0.0.1 >/dev/null
  theirs+=($(( ($(date +%s%N) - s) / 1000000 )))
  out=$("$build/bench/quorta_bench_publish" "$site" "ours$r")
  ours+=($(sed -n "s/^first_ms=//p" <<<"$out"))
  unchanged=$(sed -n "s/^unchanged_ms=//p" <<<"$out")
  echo "round $r: sftp -b ${theirs[-1]} ms, ours ${ours[-1]} ms (plan $(sed -n "s/^first_plan_ms=//p" <<<"$out"), log-in $(sed -n "s/^first_login_ms=//p" <<<"$out")), unchanged ${unchanged} ms ($(sed -n "s/^unchanged_files=//p" <<<"$out") files sent)"
done
median() { printf "%s\n" "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
m_ours=$(median "${ours[@]}"); m_theirs=$(median "${theirs[@]}")
echo "median: sftp -b $m_theirs ms, ours $m_ours ms, ratio $(awk -v a="$m_ours" -v b="$m_theirs" "BEGIN{printf \"%.2f\", a/b}")"
' bash "$build" "$rounds"
