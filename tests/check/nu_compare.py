#!/usr/bin/python3
"""The page check measured against the Nu Html Checker over tests/check/corpus: per fault kind,
what Nu calls an error and we find neither as "Fehler" nor as "Warnung" (missed), and what we call
a "Fehler" that Nu accepts (false alarm). Nu's errors about the classic markup the menus write
(obsolete elements and attributes, the missing doctype) are the named difference, counted apart.

usage: nu_compare.py QUORTA_PRUEFEN VNU_JAR CORPUS [--table-only]"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The classic markup: valid for the browsers that show it, an error to Nu, a "Hinweis" to us.
CLASSIC = [re.compile(p) for p in (
    r'is obsolete', r'without seeing a doctype', r'Obsolete doctype', r'Expected .<!DOCTYPE html>.',
    r'Element .title. must not be empty', r'The .center. element', r'Legacy doctype',
    r'.table. element with no .tbody.',  # never seen; kept for old validators' phrasing
)]
GNU = re.compile(r'^(.*?):(\d+):(\d+): (Fehler|Warnung|Hinweis): (.*)$')
NEAR = 1  # lines apart that still count as the same place
# Nu places what the page lacks as a whole (its title) at the end of the head; we at the page.
PAGE_WIDE = re.compile(r'is missing a required instance of child element')


def for_nu(corpus, pages, work):
    """The pages as Nu reads them: it takes a file's bytes as UTF-8, whatever the page declares, so
    the Windows-1252 pages go to it in UTF-8, line for line."""
    paths = []
    for page in pages:
        with open(os.path.join(corpus, page), 'rb') as f:
            data = f.read()
        try:
            data.decode('utf-8')
            paths.append(os.path.join(corpus, page))
        except UnicodeDecodeError:
            text = data.decode('cp1252').replace('charset="windows-1252"', 'charset="utf-8"')
            path = os.path.join(work, page)
            with open(path, 'wb') as f:
                f.write(text.encode('utf-8'))
            paths.append(path)
    return paths


def kind_of(name):
    if name.startswith('fault_'):
        return re.sub(r'_\d+\.htm$', '', name[len('fault_'):])
    for prefix in ('classic', 'html4', 'html5', 'cp1252_classic', 'cp1252_html5', 'cp1252_fault'):
        if re.match(prefix + r'_\d+\.htm$', name):
            return prefix
    return 'ziele'


def main():
    tool, jar, corpus = sys.argv[1:4]
    pages = sorted(n for n in os.listdir(corpus) if n.endswith('.htm'))
    work = tempfile.mkdtemp()
    try:
        nu = subprocess.run(['java', '-jar', jar, '--format', 'json', '--errors-only', '--exit-zero-always']
                            + for_nu(corpus, pages, work), capture_output=True, text=True)
    finally:
        shutil.rmtree(work)
    report = json.loads(nu.stderr or nu.stdout)
    nu_errors = {p: [] for p in pages}
    for m in report['messages']:
        if m.get('type') != 'error':
            continue
        name = os.path.basename(m['url'].replace('file:', ''))
        nu_errors.setdefault(name, []).append((m.get('lastLine', m.get('firstLine', 0)), m['message']))
    ours = {p: [] for p in pages}
    run = subprocess.run([tool, '--hinweise'] + [os.path.join(corpus, p) for p in pages], capture_output=True, text=True)
    for line in run.stdout.splitlines():
        g = GNU.match(line)
        if g:
            ours.setdefault(os.path.basename(g.group(1)), []).append((int(g.group(2)), g.group(4), g.group(5)))

    rows = {}
    details = []
    for page in pages:
        kind = kind_of(page)
        row = rows.setdefault(kind, {'nu': 0, 'found': 0, 'missed': 0, 'classic': 0, 'ours': 0, 'false': 0})
        shown = [(l, a) for l, a, _ in ours[page] if a in ('Fehler', 'Warnung')]
        for line, message in nu_errors[page]:
            if any(p.search(message) for p in CLASSIC):
                row['classic'] += 1
                continue
            row['nu'] += 1
            if any(abs(l - line) <= NEAR for l, _ in shown) or (PAGE_WIDE.search(message) and shown):
                row['found'] += 1
            else:
                row['missed'] += 1
                details.append('übersehen  %s:%d: %s' % (page, line, message))
        for line, level, text in ours[page]:
            if level != 'Fehler':
                continue
            row['ours'] += 1
            if not any(abs(l - line) <= NEAR for l, _ in nu_errors[page]):
                row['false'] += 1
                details.append('Fehlalarm  %s:%d: %s' % (page, line, text))

    print('| Art | Seiten | Nu-Fehler | gefunden | übersehen | unsere Fehler | davon Fehlalarm | klassischer Unterschied |')
    print('| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |')
    total = {'nu': 0, 'found': 0, 'missed': 0, 'classic': 0, 'ours': 0, 'false': 0}
    for kind in sorted(rows):
        r = rows[kind]
        count = sum(1 for p in pages if kind_of(p) == kind)
        print('| %s | %d | %d | %d | %d | %d | %d | %d |' % (kind, count, r['nu'], r['found'], r['missed'], r['ours'],
                                                              r['false'], r['classic']))
        for k in total:
            total[k] += r[k]
    found = total['found'] / total['nu'] if total['nu'] else 1.0
    false = total['false'] / total['ours'] if total['ours'] else 0.0
    print('| **alle** | %d | %d | %d | %d | %d | %d | %d |' % (len(pages), total['nu'], total['found'], total['missed'],
                                                                total['ours'], total['false'], total['classic']))
    print()
    print('gefunden: %.1f %% von Nus Fehlern (mindestens 95 %%), Fehlalarme: %.1f %% unserer Fehler (höchstens 3 %%)'
          % (100 * found, 100 * false))
    for d in details:
        print(d)
    if '--table-only' in sys.argv:
        return 0
    return 0 if found >= 0.95 and false <= 0.03 else 1


if __name__ == '__main__':
    sys.exit(main())
