#!/usr/bin/env python3
"""Reads a table of pages and the html_tokenizer fuzz seeds with our tokenizer (through the token
dumper) and with html5lib's, an independent reading of the HTML standard, and compares tag names,
attribute names and values, comments, doctype names and text. Then pages put together at random
from the pieces that markup's hard cases are made of: a fixed number of them from a fixed seed in
the test, or for a number of seconds from a new seed when fuzz/run.sh runs it. A page of a
timed run read differently is written into the seed folder (as the fuzz target reads its input),
so that it stays a case of both readings.

html5lib's tokenizer alone does not switch to raw text: its tree builder does. The few lines of
that switch are done here, as our tokenizer does them itself.

Usage: html5lib_compare.py DUMPER CORPUS_FOLDER [--random COUNT] [--seconds SECONDS]
"""
import hashlib
import os
import random
import subprocess
import sys
import tempfile
import time

from html5lib import _tokenizer
from html5lib.constants import tokenTypes

PAGES = [
    '<!DOCTYPE html><html lang="de"><head><title>Seite &amp; mehr</title></head><body>',
    '<p class=a id="b" title=\'c\'>Text</p><br/><img src=x alt="Ein Bild">',
    '<a href="?a=1&copy=2&amp;b&lt=3">x</a> &auml;&aumlx &notit; &#150;&#0;&#x110000;&bogus;',
    '<a b c=d=e f = \'g\'h>', '<a =x a=1 A=2>', '<a<b>c', 'a < b <3 </>c', '</ x>y', '<?xml v?>',
    '<!-- a -- b --->', '<!-->x<!--->y<!---->', '<!--a--!>b', '<!--a--!-->b', '<![CDATA[x]]>',
    '<script>if (a<b) x=\'</p>\'</script >', '<style>p{}</styles></STYLE>',
    '<title>a &amp; <b></title>', '<textarea/>x</textarea>', '<xmp><p></xmp><iframe><p></iframe>',
    '<noembed><b></noembed><noframes><i></noframes>', '<plaintext></plaintext><p>',
    '<br/ x><img alt=x/><input disabled/>', '<div\n class="x"\r\n>Zeile\r\nzwei\rdrei</div>',
    '<!doctype HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">', '<!--', '<!-- x -', '<!-', '<!DOC', '<', '</',
    '<p title="a>b" data-x=\'"\'>',
    '<script><!--\ndocument.write("<script src=x></script>");//--></script><p>',
    '<script><!-- a </script>b<script><!--><script></script><script><!-- <script> --></script>', 'x&#x41;&#65&#X1F600;&NotEqualTilde;&', '<span>Haus</span>tür',
]


# What random pages are made of: the characters that change the tokenizer's state, in the places
# where they do, and names that switch to raw text.
PIECES = [
    '<', '>', '/', '</', '/>', '=', '"', "'", '`', '!', '?', '-', '--', '-->', '<!--', '<!', '<!-', '--!>', '<?',
    '<!DOCTYPE', '<!doctype html', 'PUBLIC', '"x"', ' ', '\t', '\n', '\r\n', '\f', 'a', 'b', 'p', 'div', 'A',
    'title', 'textarea', 'style', 'script', 'xmp', 'iframe', 'noembed', 'noframes', 'plaintext', 'sCrIpT',
    'alt', 'class', 'x-y', 'data-a', '&', '&amp;', '&amp', '&lt', '&auml;', '&aumlx', '&notit;', '&#', '&#x',
    '&#65;', '&#x1F600;', '&#0;', '&#150;', '&#xD800;', '&bogus;', ';', '1', 'ä', '€', '😀', '<![CDATA[', ']]>',
]


def random_page(rng):
    return ''.join(rng.choice(PIECES) for _ in range(rng.randint(1, 60)))


def keep(corpus, page):
    # As the fuzz target reads its input: no cuts, then the page.
    data = b'\0\0\0' + page.encode('utf-8', 'surrogatepass')
    path = os.path.join(corpus, 'html5lib-' + hashlib.sha1(data).hexdigest()[:16])
    with open(path, 'wb') as f:
        f.write(data)
    return path


def html5lib_lines(page):
    tokenizer = _tokenizer.HTMLTokenizer(page)
    raw = {'title': tokenizer.rcdataState, 'textarea': tokenizer.rcdataState, 'style': tokenizer.rawtextState,
           'xmp': tokenizer.rawtextState, 'iframe': tokenizer.rawtextState, 'noembed': tokenizer.rawtextState,
           'noframes': tokenizer.rawtextState, 'script': tokenizer.scriptDataState,
           'plaintext': tokenizer.plaintextState}
    lines, text = [], ''
    for token in tokenizer:
        kind = token['type']
        if kind in (tokenTypes['Characters'], tokenTypes['SpaceCharacters']):
            text += token['data']
            continue
        if kind == tokenTypes['ParseError']:
            continue
        if text:
            lines.append('Text ' + text)
            text = ''
        if kind in (tokenTypes['StartTag'], tokenTypes['EmptyTag']):
            line = 'StartTag ' + token['name']
            for name, value in token['data'].items():
                line += f' {name}="{value}"'
            if token.get('selfClosing'):
                line += ' /'
            lines.append(line)
            if token['name'] in raw:
                tokenizer.state = raw[token['name']]
        elif kind == tokenTypes['EndTag']:
            lines.append('EndTag ' + token['name'])
        elif kind == tokenTypes['Comment']:
            lines.append('Comment ' + token['data'])
        elif kind == tokenTypes['Doctype']:
            lines.append('Doctype ' + (token['name'] or ''))
    if text:
        lines.append('Text ' + text)
    return [l.replace('\\', '\\\\').replace('\r', '\\r').replace('\n', '\\n') for l in lines]


def seeds(folder):
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), 'rb').read()
        # The fuzz target's leading decisions: how many cuts, two bytes for each.
        skip = 1 + 2 * (1 + (data[0] % 4 if data else 0))
        yield name, data[skip:].decode('utf-8', 'replace')


def compare(dumper, work, label, page):
    """Prints the difference and returns False when the two readings of page differ."""
    # Both read the text after the input stream's line end normalisation, without NUL.
    page = page.replace('\r\n', '\n').replace('\r', '\n').replace('\0', '')
    path = os.path.join(work, 'page.htm')
    with open(path, 'w', encoding='utf-8', errors='surrogatepass') as f:
        f.write(page)
    # Lines end at '\n' only: splitlines() would also cut at a form feed of the page.
    run = subprocess.run([dumper, path], capture_output=True)
    if run.returncode != 0:
        # A dumper that crashed on the page: as much a finding as a difference.
        print(f'{label}: {page!r}\n  the dumper ended with {run.returncode}:\n{run.stderr.decode("utf-8", "replace")}')
        return False
    out = run.stdout.decode('utf-8', 'surrogatepass')
    ours = out.split('\n')[:-1]
    theirs = html5lib_lines(page)
    if ours == theirs:
        return True
    print(f'{label}: {page!r}')
    for a, b in zip(ours + [''] * len(theirs), theirs + [''] * len(ours)):
        mark = '  ' if a == b else '!='
        print(f'  {mark} ours: {a}\n     html5lib: {b}')
        if a == b == '':
            break
    return False


def main():
    args = sys.argv[1:]
    count, seconds = 300, 0
    if '--random' in args:
        i = args.index('--random')
        count = int(args[i + 1])
        del args[i:i + 2]
    if '--seconds' in args:
        i = args.index('--seconds')
        seconds = float(args[i + 1])
        del args[i:i + 2]
    dumper, corpus = args
    cases = [(f'page {i}', p) for i, p in enumerate(PAGES)] + list(seeds(corpus))
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for label, page in cases:
            failed += not compare(dumper, work, label, page)
        print(f'{len(cases) - failed} of {len(cases)} pages read alike')
        # The test's pages are the same at every run; a timed run draws new ones.
        seed = int(time.time()) if seconds else 1
        rng = random.Random(seed)
        until = time.monotonic() + seconds
        made = unlike = 0
        while (made < count) if not seconds else (time.monotonic() < until):
            page = random_page(rng)
            made += 1
            if not compare(dumper, work, f'random page {made} of seed {seed}', page):
                unlike += 1
                # The test's fixed pages come again at every run; only a timed run's are kept.
                if seconds:
                    print(f'  kept as {keep(corpus, page)}')
        print(f'{made - unlike} of {made} random pages read alike (seed {seed})')
    return 1 if failed or unlike else 0


if __name__ == '__main__':
    sys.exit(main())
