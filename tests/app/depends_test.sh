#!/usr/bin/env bash
# Checks that the package's Depends names everything the program opens at run time, so that the
# list cannot fall behind the code. It starts the unpacked program on a virtual display under
# strace with a new page, types into it and opens the help, then resolves with `dpkg -S`:
#  - the program's own NEEDED libraries, the Qt plugins it loaded, Qt's data (translations,
#    resources) and dictionaries must come from a package that Depends names (an alternative or a
#    virtual package's provider counts), or from this package itself;
#  - the text area's font (as fontconfig resolves it) must come from such a package too;
#  - a dictionary may come from a package that Recommends names as well: those only widen it;
#  - every other library it (or a program it started) loaded, every program under /usr it
#    started, and every other file under /usr it opened, must come from
#    what Depends brings with it (their Depends, recursively, or an Essential package); fonts,
#    font settings, icons, cursors and locales that fontconfig, the desktop or the user chose
#    among what is installed here are listed, not required, as are files no package owns (caches).
# usage: depends_test.sh DEB
set -euo pipefail
deb=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in strace xdotool Xvfb xwininfo fc-match readelf; do
  command -v "$tool" >/dev/null || fail "$tool missing (scripts/setup.sh installs it)"
done

# The family TextArea asks for (src/text/qt/TextArea.cpp).
text_font_family="Times New Roman"

self=$(dpkg-deb -f "$deb" Package)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/quorta

# ---- what Depends names, and what it brings ----------------------------------------------------
# Installed packages: name, Essential, Provides, Pre-Depends and Depends.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n' \
  | awk -F'\t' '$1 ~ /^ii/ {print $2 "\t" $3 "\t" $4 "\t" $5}' >"$work/installed"

# Package names of a dependency field, one alternative group a line: "a|b".
groups() {
  tr ',' '\n' | sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/:[a-z0-9-]*//g' -e 's/[[:space:]]//g' \
    | grep -v '^$' || true
}
groups <<<"$depends" >"$work/depends.groups"
dpkg-deb -f "$deb" Recommends | groups | tr '|' '\n' >"$work/recommended"

# named: every name in Depends and the installed packages that provide one of them.
# brought: named, the Essential packages and, recursively, their installed dependencies; of an
# alternative the first one installed (or provided), as apt would keep it.
awk -F'\t' -v self="$self" -v named_out="$work/named" -v brought_out="$work/brought" '
  function clean(s) { gsub(/\([^)]*\)/, "", s); gsub(/:[a-z0-9-]+/, "", s); gsub(/[[:space:]]/, "", s); return s }
  function pick(name,   p) {
    if (name in installed) return name
    if (name in provider) return provider[name]
    return ""
  }
  function bring(p) { if (p != "" && !(p in brought)) { brought[p] = 1; queue[++tail] = p } }
  FILENAME == ARGV[1] {
    installed[$1] = 1; deps[$1] = $4
    if ($2 == "yes") essential[$1] = 1
    n = split($3, prov, ",")
    for (i = 1; i <= n; i++) { v = clean(prov[i]); if (v != "" && !(v in provider)) provider[v] = $1; provides[$1 "|" v] = 1 }
    next
  }
  {
    n = split($0, alt, "|")
    for (i = 1; i <= n; i++) named[alt[i]] = 1
    first = ""
    for (i = 1; i <= n && first == ""; i++) first = pick(alt[i])
    bring(first)
  }
  END {
    named[self] = 1; bring(self)
    for (p in installed) for (v in named) if ((p "|" v) in provides) named[p] = 1
    for (p in essential) bring(p)
    for (head = 1; head <= tail; head++) {
      m = split(deps[queue[head]], group, ",")
      for (j = 1; j <= m; j++) {
        k = split(group[j], alt, "|"); first = ""
        for (i = 1; i <= k && first == ""; i++) first = pick(clean(alt[i]))
        bring(first)
      }
    }
    for (p in named) print p > named_out
    for (p in brought) print p > brought_out
  }
' "$work/installed" "$work/depends.groups"

# ---- the program at run time --------------------------------------------------------------------
mkdir -p "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_STATE_HOME=$work/home/state \
       XDG_CACHE_HOME=$work/home/cache XDG_DATA_HOME=$work/home/data
export program work
"$here/../xvfb.sh" 1280x800x24 bash -c '
  set -u
  shown() { for _ in $(seq 600); do xwininfo -root -tree 2>/dev/null | grep -F -q "\"$1" && return 0; sleep 0.1; done; return 1; }
  strace -f -qq -o "$work/trace" -e trace=openat,open,execve --status=successful "$program" /NEW \
    >"$work/program.log" 2>&1 & tracer=$!
  # strace -f waits for every traced child: bounded, so that one left behind cannot hold the test.
  finish() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$tracer" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$tracer" 2>/dev/null
    wait "$tracer" 2>/dev/null
  }
  trap finish EXIT
  shown "Quorta HTML Assistent (Unbenannt)" || { echo "the main window did not come"; exit 1; }
  read -r pid _ <"/proc/$tracer/task/$tracer/children"
  window=$(xdotool search --name "Unbenannt" | head -1)
  xdotool windowfocus --sync "$window"
  xdotool type "Hallo Welt"
  # Hilfe › Inhalt: the help engine loads the SQLite driver.
  xdotool key alt+h; sleep 2; xdotool key Return
  shown "Quorta Hilfe" || { echo "the help window did not come"; exit 1; }
  sleep 1
  cp "/proc/$pid/maps" "$work/maps"
' || { cat "$work/program.log"; fail "the program's run"; }

# Shared objects mapped into the program, as their real files, and those that the programs it
# started opened (Qt only reads its plugins' metadata in a program that does not load them all).
{ grep -o '/[^ ]*\.so[^ ]*$' "$work/maps"
  awk '$1 != first' first="$(head -1 "$work/trace" | cut -d' ' -f1)" "$work/trace" \
    | sed -n 's/^[0-9]* *open\(at\)\?(\(AT_FDCWD, \)\?"\([^"]*\.so[^"/]*\)".*/\3/p' \
    | { grep -v '/qt6/plugins/' || true; } | while read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done || true
} | sort -u >"$work/loaded"
# Programs it started (not itself).
sed -n 's/^[0-9]* *execve("\([^"]*\)".*/\1/p' "$work/trace" | grep '^/usr/' | sort -u >"$work/started" || true
# The program's own NEEDED libraries, as the dynamic linker finds them.
readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$work/needed.names"
# The dynamic linker itself, when it is NEEDED, comes as its path alone ("/lib64/ld-linux… (0x…)").
ldd "$program" | awk 'NR == FNR {want[$1] = 1; next}
  ($1 in want) && $3 ~ /^\// {print $3; next}
  {n = $1; sub(".*/", "", n)} (n in want) && $1 ~ /^\// {print $1}' \
  "$work/needed.names" - >"$work/needed"
[ "$(wc -l <"$work/needed")" -eq "$(wc -l <"$work/needed.names")" ] || fail "ldd did not resolve every NEEDED library"
# Files it opened (not folders), outside its own unpacked files.
sed -n 's/^[0-9]* *open\(at\)\?(\(AT_FDCWD, \)\?"\([^"]*\)", \([^)<]*\).*/\3\t\4/p' "$work/trace" \
  | awk -F'\t' '$2 !~ /O_DIRECTORY/ {print $1}' | sort -u \
  | while read -r f; do [ -f "$f" ] && [[ $f != "$work"/* ]] && printf '%s\n' "$f"; done >"$work/opened" || true

# ---- whose files -----------------------------------------------------------------------------------
# dpkg knows a file by the path its package ships, which may be /lib or /usr/lib (merged /usr)
# and a symbolic link's name or its target.
forms() {
  local f=$1 r
  r=$(readlink -f "$f")
  for p in "$f" "$r"; do
    printf '%s\n' "$p"
    case $p in
      /usr/lib/*|/usr/lib64/*|/usr/bin/*|/usr/sbin/*) printf '%s\n' "${p#/usr}" ;;
      /lib/*|/lib64/*|/bin/*|/sbin/*) printf '%s\n' "/usr$p" ;;
    esac
  done
}
cat "$work/loaded" "$work/needed" "$work/opened" | sort -u | while read -r f; do forms "$f"; done \
  | sort -u >"$work/forms"
{ xargs -d '\n' -r dpkg -S <"$work/forms" 2>/dev/null || true; } \
  | grep -v '^diversion' | sed 's/:[a-z0-9]*\(,\|: \)/\1/g' >"$work/owners"
# owner FILE: the packages (", "-separated) that ship one of its forms, empty if none.
owner() {
  local p line
  while read -r p; do
    line=$(awk -v p=": $p" 'substr($0, length($0) - length(p) + 1) == p' "$work/owners" | head -1)
    [ -n "$line" ] && { printf '%s\n' "${line%%: *}"; return; }
  done < <(forms "$1")
  true
}
in_list() { # in_list LIST-FILE "pkg1, pkg2": one of them is listed
  local p
  for p in ${2//,/ }; do grep -qxF "$p" "$1" && return 0; done
  return 1
}

cat "$work/named" "$work/recommended" >"$work/named+recommended"
missing=0
: >"$work/chosen"
check() { # check KIND FILE LIST-FILE: the file comes from a package in the list
  local kind=$1 f=$2 list=$3 pkgs
  pkgs=$(owner "$f")
  if [ -z "$pkgs" ]; then
    [ "$list" != "$work/brought" ] && { echo "MISSING: $f ($kind) belongs to no package"; missing=$((missing + 1)); return; }
    printf '%s\t%s\n' "no package" "$f" >>"$work/chosen"; return
  fi
  in_list "$list" "$pkgs" && return
  if [ "$list" != "$work/brought" ]; then
    echo "MISSING: $f ($kind) comes from $pkgs, which Depends does not name"
  else
    echo "MISSING: $f ($kind) comes from $pkgs, which nothing in Depends brings"
  fi
  missing=$((missing + 1))
}

while read -r f; do check "linked library" "$f" "$work/named"; done <"$work/needed"
grep '/qt6/plugins/' "$work/loaded" | while read -r f; do check "Qt plugin" "$f" "$work/named"; done >"$work/report.plugins"
xargs -d '\n' -r readlink -f <"$work/needed" >"$work/needed.real"
while read -r f; do
  grep -qxF "$(readlink -f "$f")" "$work/needed.real" && continue
  [[ $f == */qt6/plugins/* ]] && continue
  check "library" "$f" "$work/brought"
done <"$work/loaded" >"$work/report.libraries"
while read -r f; do
  case $f in
    *.so|*.so.*) ;;
    /usr/share/hunspell/*|/usr/share/myspell/*|*.dic|*.aff)
      check "dictionary" "$f" "$work/named+recommended" ;;
    /usr/share/qt6/*|*.qm|*.pak)
      check "Qt data or translation" "$f" "$work/named" ;;
    /usr/share/fonts/*|/usr/share/fontconfig/*|/usr/share/icons/*|/usr/share/X11/*|/usr/local/*|\
    /usr/share/locale/*|/usr/lib/locale/*)
      pkgs=$(owner "$f")
      if [ -z "$pkgs" ] || ! in_list "$work/brought" "$pkgs"; then
        printf '%s\t%s\n' "${pkgs:-no package}" "$f" >>"$work/chosen"
      fi ;;
    /usr/*) check "data" "$f" "$work/brought" ;;
  esac
done <"$work/opened" >"$work/report.data"
while read -r f; do check "started program" "$f" "$work/brought"; done <"$work/started" >>"$work/report.data"
cat "$work/report.plugins" "$work/report.libraries" "$work/report.data"
# Not required, but worth seeing: what this machine's own choices added.
sort "$work/chosen" | awk -F'\t' '
  $1 != last { if (last != "") print "  " last ": " n " files, e.g. " first; last = $1; n = 0; first = $2 }
  { n++ }
  END { if (last != "") print "  " last ": " n " files, e.g. " first }' >"$work/chosen.summary"
if [ -s "$work/chosen.summary" ]; then
  echo "opened as well, chosen among what is installed here or owned by no package (not required):"
  cat "$work/chosen.summary"
fi
missing=$((missing + $(cat "$work/report.plugins" "$work/report.libraries" "$work/report.data" | grep -c '^MISSING' || true)))

# The text area's font as fontconfig resolves the family it asks for.
text_font=$(fc-match -f '%{file}' "$text_font_family")
grep -qxF "$text_font" "$work/opened" || fail "the text area's font $text_font was not opened"
check "the text area's font for $text_font_family" "$text_font" "$work/named"

# The run saw what it is meant to see; otherwise the checks above prove nothing.
for want in /qt6/plugins/platforms/ /qt6/plugins/iconengines/ /qt6/plugins/sqldrivers/; do
  grep -qF "$want" "$work/loaded" || fail "no plugin loaded from $want"
done
for want in qtbase_de.qm qscintilla_de.qm; do
  grep -q "/$want\$" "$work/opened" || fail "$want was not opened"
done

echo "checked: $(wc -l <"$work/needed") linked libraries, $(grep -c /qt6/plugins/ "$work/loaded") Qt plugins," \
     "$(wc -l <"$work/loaded") loaded libraries in all, $(wc -l <"$work/opened") opened files," \
     "$(wc -l <"$work/started") started programs"
[ "$missing" -eq 0 ] || fail "$missing files come from packages that Depends does not bring"
echo "every library and file the program opened comes with Depends"
