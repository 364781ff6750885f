#!/bin/sh
# Stands in for a browser: records the arguments it was given, each followed by a NUL byte, in
# args.out beside itself. The file appears whole or not at all.
dir=$(dirname -- "$0")
: > "$dir/args.tmp"
for argument in "$@"; do
    printf '%s\0' "$argument" >> "$dir/args.tmp"
done
mv -- "$dir/args.tmp" "$dir/args.out"
