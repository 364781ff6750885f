#!/usr/bin/env python3
"""Reads a table of pages and the html_tokenizer fuzz seeds with our tokenizer (through the token
dumper) and with html5lib's, an independent reading of the HTML standard, and compares tag names,
attribute names and values, comments, doctype names and text.

html5lib's tokenizer alone does not switch to raw text: its tree builder does. The few lines of
that switch are done here, as our tokenizer does them itself.

Usage: html5lib_compare.py DUMPER CORPUS_FOLDER
"""
import os
import subprocess
import sys
import tempfile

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


def main():
    dumper, corpus = sys.argv[1], sys.argv[2]
    cases = [(f'page {i}', p) for i, p in enumerate(PAGES)] + list(seeds(corpus))
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for label, page in cases:
            # Both read the text after the input stream's line end normalisation, without NUL.
            page = page.replace('\r\n', '\n').replace('\r', '\n').replace('\0', '')
            path = os.path.join(work, 'page.htm')
            with open(path, 'w', encoding='utf-8', errors='surrogatepass') as f:
                f.write(page)
            ours = subprocess.run([dumper, path], check=True, capture_output=True).stdout.decode('utf-8').splitlines()
            theirs = html5lib_lines(page)
            if ours != theirs:
                failed += 1
                print(f'{label}: {page!r}')
                for a, b in zip(ours + [''] * len(theirs), theirs + [''] * len(ours)):
                    mark = '  ' if a == b else '!='
                    print(f'  {mark} ours: {a}\n     html5lib: {b}')
                    if a == b == '':
                        break
    print(f'{len(cases) - failed} of {len(cases)} pages read alike')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
