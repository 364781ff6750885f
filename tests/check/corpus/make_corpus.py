#!/usr/bin/python3
"""Writes the pages of the check's corpus beside this script: classic pages as the menus write
them, HTML5 pages, pages with one known fault each (the kind in the name: fault_KIND_N.htm) and
pages in Windows-1252. Run once when the table changes; the pages are committed."""
import os

here = os.path.dirname(os.path.abspath(__file__))

CLASSIC_HEAD = '<html><title>Hier Seitenname eingeben</title>\r\n<body bgcolor="#C0C0C0" link="#6633FF">\r\n'
CLASSIC_TAIL = '\r\n</body></html>\r\n'


def html5(body, title='Seite', head=''):
    return ('<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n%s</head>\n'
            '<body>\n%s\n</body>\n</html>\n' % (title, head, body))


classic = [
    '<font size=5><p>Willkommen</p>\r\n<p>auf meiner Seite</p></font>',
    '<center><h1>Mein Verein</h1></center>\r\n<p align="center">Seit 1998</p>',
    '<p><b>Fett</b>, <i>kursiv</i>, <u>unterstrichen</u>, <strike>durch</strike></p>',
    '<font color="#FF0000">Rot</font> und <font face="Arial" size=2>klein</font>',
    '<table border="1" width="80%" cellpadding="2" align="left">\r\n<tr><td bgcolor="#FFFF00">a</td><td>b</td></tr>\r\n</table>',
    '<hr size="3" width="50%" noshade>\r\n<p>Unten</p>',
    '<ul>\r\n<li>eins</li>\r\n<li><a href="zwei.htm">zwei</a></li>\r\n</ul>',
    '<p><a href="mailto:name@example.org">Post</a> | <a href="index.htm">Start</a></p>',
    '<img src="bilder/logo.gif" alt="Logo" width="100" height="50" border="0" align="right">',
    '<p>Sch\u00f6ne Gr\u00fc\u00dfe &amp; bis bald &copy; 2001</p>',
    '<font size=6><center>Gro\u00df</center></font>',
    '<table border="0" width="100%"><tr><td width="30%" valign="top">Men\u00fc</td><td>Inhalt</td></tr></table>',
]

html5_pages = [
    '<header><h1>Start</h1><nav><a href="index.htm">Start</a> <a href="kontakt.htm">Kontakt</a></nav></header>\n<main><p>Text</p></main>',
    '<article><h2>Neuigkeiten</h2><p>Am <time datetime="2026-05-01">1. Mai</time>.</p></article>',
    '<figure><img src="bilder/logo.gif" alt="Logo" loading="lazy" decoding="async"><figcaption>Logo</figcaption></figure>',
    '<form action="suche.htm"><label for="q">Suche</label> <input id="q" name="q" type="search" required> <button>Los</button></form>',
    '<section><h2>Tabelle</h2><table><caption>Preise</caption><thead><tr><th>A</th></tr></thead><tbody><tr><td>1</td></tr></tbody></table></section>',
    '<p><a href="suche.htm?a=1&name=2&copy=3">Suche mit Anfrage</a></p>',
    '<iframe src="karte.htm" title="Karte" loading="lazy" width="300" height="200"></iframe>',
    '<details><summary>Mehr</summary><p>Inhalt</p></details>',
    '<p>Preis: 5&nbsp;&euro; &ndash; <mark>neu</mark> <abbr title="zum Beispiel">z. B.</abbr></p>',
    '<picture><source srcset="bilder/gross.gif 2x" media="(min-width: 40em)"><img src="bilder/klein.gif" alt="Bild"></picture>',
    '<video src="film.mp4" poster="bilder/logo.gif" controls><track src="film.vtt" kind="subtitles" srclang="de" label="Deutsch"></video>',
    '<dl><dt>HTML</dt><dd>Auszeichnung</dd></dl>\n<ol reversed start="3"><li>drei</li><li>zwei</li></ol>',
]

# One known fault each; Nu calls each an error.
faults = {
    'unknown_element': ['<p>Text <blub>x</blub></p>', '<marquee2>Lauf</marquee2>', '<p><bold>fett</bold></p>'],
    'unknown_attribute': ['<p farbe="rot">x</p>', '<img src="bilder/logo.gif" alt="L" ladung="faul">',
                          '<div bgkolor="#fff">x</div>'],
    'stray_end_tag': ['<p>x</p></span>', '<p>a</b></p>', '<div>x</div></div>'],
    'misnested': ['<p><b><i>x</b></i></p>', '<p><em><strong>x</em></strong></p>', '<p><a href="index.htm"><b>x</a></b></p>'],
    'unclosed_inline': ['<div><span>x</div>', '<p><b>fett</p>', '<div><em>x</div>'],
    'duplicate_id': ['<p id="a">x</p><p id="a">y</p>', '<h2 id="t">a</h2><div id="t">b</div>',
                     '<span id="k">1</span> <span id="k">2</span>'],
    'duplicate_attribute': ['<p class="a" class="b">x</p>', '<a href="index.htm" href="kontakt.htm">x</a>',
                            '<img src="bilder/logo.gif" alt="a" alt="b">'],
    'missing_alt': ['<p><img src="bilder/logo.gif"></p>', '<p><img src="bilder/klein.gif" width="10"></p>',
                    '<p><a href="index.htm"><img src="bilder/gross.gif"></a></p>'],
    'nested_link': ['<p><a href="index.htm">a <a href="kontakt.htm">b</a></a></p>',
                    '<p><a href="a.htm">x<a href="b.htm">y</a></p>', '<nav><a href="c.htm"><a href="d.htm">z</a></a></nav>'],
    'block_in_inline': ['<span><div>x</div></span>', '<b><h2>x</h2></b>', '<em><ul><li>x</li></ul></em>'],
    'text_in_table': ['<table><tr><td>a</td></tr><p>b</p></table>', '<table>x<tr><td>a</td></tr></table>',
                      '<table><tr>y<td>a</td></tr></table>'],
    'li_outside_list': ['<li>eins</li>', '<div><li>zwei</li></div>', '<p>a</p><li>b</li>'],
}

fault_pages = {}
for kind, bodies in faults.items():
    for n, body in enumerate(bodies, 1):
        fault_pages['fault_%s_%d.htm' % (kind, n)] = html5(body)
# A missing title is a page of its own: the head is the fault.
for n, body in enumerate(['<p>ohne Titel</p>', '<h1>Kein Titel</h1>', '<p>nichts</p>'], 1):
    fault_pages['fault_missing_title_%d.htm' % n] = (
        '<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n</head>\n<body>\n%s\n</body>\n</html>\n' % body)

cp1252_pages = {
    'cp1252_classic_1.htm': CLASSIC_HEAD + '<p>Gr\u00fc\u00dfe aus K\u00f6ln \u2013 \u201eSch\u00f6n\u201c</p>' + CLASSIC_TAIL,
    'cp1252_classic_2.htm': CLASSIC_HEAD + '<font size=4><p>\u00c4rger \u00fcber \u00d6l</p></font>' + CLASSIC_TAIL,
    'cp1252_html5_1.htm': html5('<p>Stra\u00dfe, Pl\u00e4tze \u2026 und \u20ac</p>').replace('utf-8', 'windows-1252'),
    'cp1252_html5_2.htm': html5('<p>M\u00fcller &amp; S\u00f6hne</p><p><img src="bilder/logo.gif" alt="\u00dc"></p>').replace('utf-8', 'windows-1252'),
    'cp1252_fault_1.htm': html5('<p>T\u00fcr <blub>zu</blub></p>').replace('utf-8', 'windows-1252'),
    'cp1252_fault_2.htm': html5('<p><img src="bilder/logo.gif"> \u00e4</p>').replace('utf-8', 'windows-1252'),
}

# HTML 4 pages: a layout table without summary is right (HTML5 has none); the doctype is Nu's
# classic difference.
HTML4 = ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">\n<html><head><title>Alt</title></head>'
         '<body>\n%s\n</body></html>\n')
html4_pages = ['<table border="0" width="100%"><tr><td>Men\u00fc</td><td>Inhalt</td></tr></table>',
               '<table><tr><td><a href="index.htm">Start</a></td></tr></table>']

pages = {}
for n, body in enumerate(html4_pages, 1):
    pages['html4_%02d.htm' % n] = (HTML4 % body, 'utf-8')
for n, body in enumerate(classic, 1):
    pages['classic_%02d.htm' % n] = (CLASSIC_HEAD + body + CLASSIC_TAIL, 'utf-8')
for n, body in enumerate(html5_pages, 1):
    pages['html5_%02d.htm' % n] = (html5(body), 'utf-8')
for name, text in fault_pages.items():
    pages[name] = (text, 'utf-8')
for name, text in cp1252_pages.items():
    pages[name] = (text, 'cp1252')

for name, (text, encoding) in pages.items():
    with open(os.path.join(here, name), 'wb') as f:
        f.write(text.encode(encoding))
# The pictures and pages the corpus links to, so that its links are no findings.
os.makedirs(os.path.join(here, 'bilder'), exist_ok=True)
for name in ['bilder/logo.gif', 'bilder/klein.gif', 'bilder/gross.gif', 'film.mp4', 'film.vtt']:
    open(os.path.join(here, name), 'wb').close()
for name in ['index.htm', 'kontakt.htm', 'zwei.htm', 'suche.htm', 'karte.htm', 'a.htm', 'b.htm', 'c.htm', 'd.htm']:
    with open(os.path.join(here, name), 'w') as f:
        f.write(html5('<p>Ziel</p>'))
print(len(pages), 'pages')
