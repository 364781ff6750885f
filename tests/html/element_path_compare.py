#!/usr/bin/env python3
"""Builds the tree of pages with html5lib's tree builder, an independent reading of the HTML
standard, names each element by its path (tag names and places among namesakes from the root),
and checks that our element places (through the placer) find the start tag of each element the
source holds (each tag carries a unique id) and none for those the tree builder implied.

The pages are ordinary ones: optional ends left out, implied html, head, body and tbody, old
doctypes; put together at random from a fixed seed out of such pieces.

Usage: element_path_compare.py PLACER [--random COUNT]
"""
import random
import re
import subprocess
import sys
import tempfile

import html5lib

PAGES = [
    '<!DOCTYPE html><html lang="de"><head><title>T</title><meta charset="utf-8"></head><body><h1>Ü</h1><p>a<p>b</body></html>',
    '<title>T</title><p>a<ul><li>x<li>y<ol><li>z</ol><li>w</ul><p>c',
    '<table><caption>c<tr><th>a<th>b<tr><td>1<td>2</table><p>n',
    '<table><thead><tr><td>a<tbody><tr><td>b<tfoot><tr><td>c</table>',
    '<dl><dt>a<dd>b<dt>c<dd>d</dl><select><option>a<optgroup><option>b<option>c</select>',
    '<p>a<table><tr><td>x</table>', '<!DOCTYPE html><p>a<table><tr><td>x</table>',
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN"><p>a<table><tr><td>x</table>',
    '<body bgcolor="#999999"><font color="#777777">x</font><center><p>a</center><hr><br></p>',
    '<div><span>a</div><p>b</span><h1>c<h2>d</h2></h1><form><input><label>l</label></form>',
    '<svg><circle/><g><rect/></g></svg><math><mi>x</mi></math><p>after',
    '<head></head><link rel=stylesheet><p>x</p></body><p>after body</p></html><p>after html',
    '<script>document.write("<p>")</script><noscript><p>n</noscript><style>p{}</style><iframe></iframe><p>x',
    '<p>a</p></p><p>b</br><img><image>',
    '<button>a<button>b</button><a href=x>l</a><figure><img><figcaption>c</figure>',
]

# Ordinary pages as people write them by hand: blocks nested as HTML allows, and the ends that
# HTML lets them leave out, left out at random.
def random_blocks(rng, depth):
    out = []
    for _ in range(rng.randint(1, 4)):
        kind = rng.choice(['p', 'p', 'ul', 'ol', 'dl', 'table', 'div', 'h', 'blockquote', 'img', 'form', 'pre', 'hr'])
        end = lambda name: '' if rng.random() < 0.5 else '</%s>' % name
        inline = lambda: rng.choice(['Text ', '<em>x</em> ', '<a href="#">Link</a> ', '<br>', '<img alt="">', '<span>s</span>'])
        if kind == 'p':
            out.append('<p>' + ''.join(inline() for _ in range(rng.randint(0, 3))) + end('p'))
        elif kind in ('ul', 'ol'):
            items = ''.join('<li>' + (random_blocks(rng, depth + 1) if depth < 2 and rng.random() < 0.3 else 'x') + end('li')
                            for _ in range(rng.randint(1, 3)))
            out.append('<%s>%s</%s>' % (kind, items, kind))
        elif kind == 'dl':
            out.append('<dl>' + ''.join('<dt>a' + end('dt') + '<dd>b' + end('dd') for _ in range(rng.randint(1, 2))) + '</dl>')
        elif kind == 'table':
            rows = ''.join('<tr>' + ''.join('<%s>%s' % (rng.choice(['td', 'th']), 'c' if depth > 1 or rng.random() < 0.7
                                                     else random_blocks(rng, depth + 1)) + end('td')
                                            for _ in range(rng.randint(1, 3))) + end('tr') for _ in range(rng.randint(1, 3)))
            section = rng.choice(['', '<tbody>', '<thead>'])
            out.append('<table>' + rng.choice(['', '<caption>c</caption>']) + section + rows + '</table>')
        elif kind == 'div' and depth < 3:
            out.append('<div>' + random_blocks(rng, depth + 1) + '</div>')
        elif kind == 'blockquote' and depth < 3:
            out.append('<blockquote>' + random_blocks(rng, depth + 1) + '</blockquote>')
        elif kind == 'h':
            n = rng.randint(1, 6)
            out.append('<h%d>T</h%d>' % (n, n))
        elif kind == 'form':
            out.append('<form><label>l</label><input>' + rng.choice(['', '<select><option>a<option>b</select>']) + '</form>')
        elif kind == 'pre':
            out.append('<pre>x\n</pre>')
        elif kind == 'hr':
            out.append('<hr>')
        else:
            out.append('<img src="x.png" alt="">')
    return '\n'.join(out)


def random_page(rng):
    head = rng.choice(['', '<!DOCTYPE html>', '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">'])
    head += rng.choice(['', '<html lang="de">']) + rng.choice(['', '<head>']) + rng.choice(['', '<title>T</title>'])
    head += rng.choice(['', '<meta charset="utf-8">']) + rng.choice(['', '</head>']) + rng.choice(['', '<body>'])
    return head + random_blocks(rng, 0) + rng.choice(['', '</body></html>'])


def with_ids(page):
    counter = iter(range(1, 10**9))
    return re.sub(r'<([a-zA-Z][a-zA-Z0-9]*)', lambda m: '<%s data-n="t%d"' % (m.group(1), next(counter)), page)


def paths(tree):
    out = []

    def walk(element, prefix):
        seen = {}
        for child in element:
            if not isinstance(child.tag, str):
                continue
            name = child.tag.split('}')[-1].lower()
            seen[name] = seen.get(name, 0) + 1
            path = '%s/%s[%d]' % (prefix, name, seen[name])
            out.append((path, child.get('data-n')))
            walk(child, path)

    root = tree.getroot() if hasattr(tree, 'getroot') else tree
    name = root.tag.split('}')[-1].lower()
    out.append(('/%s[1]' % name, root.get('data-n')))
    walk(root, '/%s[1]' % name)
    return out


def check(placer, page):
    page = with_ids(page)
    tree = html5lib.parse(page, treebuilder='etree', namespaceHTMLElements=False)
    found = paths(tree)
    with tempfile.NamedTemporaryFile('wb', suffix='.htm') as f:
        f.write(page.encode('utf-8'))
        f.flush()
        run = subprocess.run([placer, f.name], input='\n'.join(p for p, _ in found) + '\n', capture_output=True,
                             text=True, check=True)
    places = [int(x) for x in run.stdout.split()]
    faults = []
    for (path, marker), place in zip(found, places):
        if marker is None:
            got = None if place < 0 else page[place:place + 40]
            if got is not None:
                faults.append('%s: implied, but placed at %r' % (path, got))
            continue
        expected = page.find('data-n="%s"' % marker)
        if place < 0 or page.rfind('<', 0, expected) != place:
            faults.append('%s: expected the tag of %s, got %s' % (path, marker, place))
    return faults


def main():
    placer = sys.argv[1]
    count = int(sys.argv[sys.argv.index('--random') + 1]) if '--random' in sys.argv else 200
    rng = random.Random(20270105)
    pages = list(PAGES) + [random_page(rng) for _ in range(count)]
    failed = 0
    for page in pages:
        faults = check(placer, page)
        if faults:
            failed += 1
            print('Page %r:\n  %s' % (page, '\n  '.join(faults[:5])))
    print('%d pages, %d read differently' % (len(pages), failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
