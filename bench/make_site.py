#!/usr/bin/python3
"""Writes the folder check's benchmark site into FOLDER/site: 50 pages of about 30 KB (a few in a
sub-folder), 300 links between them and 200 pictures in bilder/, every reference there; and beside
it FOLDER/gross.htm, a 100 KB page with 300 links into the site, for the page check with links on.

usage: make_site.py FOLDER"""
import os
import random
import sys

top = sys.argv[1]
folder = os.path.join(top, 'site')
random.seed(7)
os.makedirs(os.path.join(folder, 'bilder'), exist_ok=True)
os.makedirs(os.path.join(folder, 'teil'), exist_ok=True)
names = ['seite%02d.htm' % i if i % 10 else 'teil/seite%02d.htm' % i for i in range(1, 51)]
names[0] = 'index.htm'
pictures = ['bilder/bild%03d.gif' % i for i in range(200)]
for p in pictures:
    open(os.path.join(folder, p), 'wb').close()
words = 'Garten Haus Fenster Tür Sommer Winter Stadt Land Fluss Berg Weg Brücke Straße'.split()


def paragraph():
    return '<p>' + ' '.join(random.choice(words) for _ in range(60)) + '</p>\n'


def page(name, links, pics, size):
    depth = name.count('/')
    up = '../' * depth
    body = ['<h1 id="oben">%s</h1>\n' % name]
    for i, target in enumerate(links):
        body.append('<p><a href="%s%s#oben">Verweis %d</a></p>\n' % (up, target, i))
    for p in pics:
        body.append('<p><img src="%s%s" alt="Bild" width="10" height="10"></p>\n' % (up, p))
    text = ''.join(body)
    while len(text.encode('utf-8')) < size:
        text += paragraph()
    return ('<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n'
            '<link rel="stylesheet" href="%sstil.css">\n</head>\n<body>\n%s</body>\n</html>\n' % (name, up, text))


with open(os.path.join(folder, 'stil.css'), 'w') as f:
    f.write('body { font-family: serif }\n')
for i, name in enumerate(names):
    links = [names[(i + k) % 50] for k in range(1, 7)]        # 6 per page: 300 in all
    pics = pictures[(i * 4) % 200:(i * 4) % 200 + 4]           # 4 per page: 200 in all
    with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
        f.write(page(name, links, pics, 30 * 1024))
# The page check's page: 100 KB, 300 links (to pages and pictures that are there), beside the site.
big = page('gross.htm', ['site/' + names[k % 50] for k in range(150)], ['site/' + p for p in pictures[:150]],
           100 * 1024)
with open(os.path.join(top, 'gross.htm'), 'w', encoding='utf-8') as f:
    f.write(big)
