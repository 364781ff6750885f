#!/usr/bin/env bash
# Starts the built program on a virtual X display and reads its window caption.
# usage: program_test.sh PROGRAM EXPECTED-CAPTION [ARGS...]
set -euo pipefail
program=$1 expected=$2
shift 2
export program expected
"$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../xvfb.sh" 1280x800x24 bash -c '
  "$program" "$@" >/dev/null 2>&1 & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -F -q "\"$expected\""; then
      echo "caption found: $expected"; exit 0
    fi
    sleep 0.1
  done
  echo "caption not found: $expected; windows:"; xwininfo -root -tree | grep -i quorta || true
  exit 1
' _ "$@"
