#!/usr/bin/env python3
"""Writes the HTML tables: src/tags/HtmlData.cpp, the element, attribute and value tables the tag
helps and the colouring offer, and src/html/HtmlTables.cpp, what every reader of markup shares: the
named character references and the elements' categories (void, raw text, escapable raw text,
optional end tag, inline).

Sources (all MIT-licensed npm packages by Titus Wormer, unpacked with `npm pack NAME@VERSION`
into one folder, read through node because they are ES modules):
  html-tag-names 2.1.0              element names
  html-element-attributes 3.5.0     attributes per element and the global ones ("*")
  html-void-elements 3.0.0          elements without content
  aria-attributes 2.0.1             aria-* attributes (global)
  html-enumerated-attributes 1.1.1  fixed value sets
and the named character references of Python's standard library (html.entities.html5, from the
HTML standard; Python Software Foundation License), in the `name;` forms.

A few value sets the packages do not enumerate (align, rel) are kept by hand below, and so are the
categories the HTML standard states in prose rather than as data: raw text and escapable raw text
elements (its tokenizer's RAWTEXT, script data and RCDATA), elements whose end tag may be left out
(its "optional tags"), and the elements a browser sets inside a line (words go on across them).

Usage: scripts/gen_html_data.py PACKAGE_FOLDER SOURCE_FOLDER   (SOURCE_FOLDER: the tree's src/)
"""
import html.entities
import json
import subprocess
import sys

PACKAGES = {
    'html-tag-names': ('2.1.0', 'index.js', 'htmlTagNames'),
    'html-element-attributes': ('3.5.0', 'index.js', 'htmlElementAttributes'),
    'html-void-elements': ('3.0.0', 'index.js', 'htmlVoidElements'),
    'aria-attributes': ('2.0.1', 'index.js', 'ariaAttributes'),
    'html-enumerated-attributes': ('1.1.1', 'lib/index.js', 'enumeratedAttributes'),
}

# Value sets the packages leave open; the values are the ones HTML 4 and the HTML standard name.
HAND_KEPT_VALUES = [
    ('align', '', ['left', 'center', 'right', 'justify', 'top', 'middle', 'bottom']),
    ('rel', '', ['alternate', 'author', 'bookmark', 'canonical', 'dns-prefetch', 'external', 'help',
                 'icon', 'license', 'manifest', 'modulepreload', 'next', 'nofollow', 'noopener',
                 'noreferrer', 'opener', 'pingback', 'preconnect', 'prefetch', 'preload', 'prev',
                 'search', 'stylesheet', 'tag']),
]
# The tokenizer reads their content as text up to their own end tag.
RAW_TEXT = ['iframe', 'noembed', 'noframes', 'script', 'style', 'xmp']
ESCAPABLE_RAW_TEXT = ['textarea', 'title']
# Their end tags may be left out; the elements they end are implied.
OPTIONAL_END = ['body', 'caption', 'colgroup', 'dd', 'dt', 'head', 'html', 'li', 'optgroup', 'option', 'p',
                'rb', 'rp', 'rt', 'rtc', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr']
# Set inside a line without a break: letters on both sides of their tags stay one word.
INLINE = ['a', 'abbr', 'acronym', 'b', 'bdi', 'bdo', 'big', 'cite', 'code', 'del', 'dfn', 'em', 'font', 'i',
          'ins', 'kbd', 'mark', 'q', 's', 'samp', 'small', 'span', 'strike', 'strong', 'sub', 'sup', 'tt',
          'u', 'var', 'wbr']

# Too many aliases to be a useful list.
SKIPPED_VALUE_SETS = {'charset'}

# The elements the completion list offers: those of the HTML standard's index of elements (the
# package also holds every name a browser ever knew, image, nextid, spacer...), and the older ones
# the Text menu writes. The colouring knows all of the package's names.
STANDARD_ELEMENTS = [
    'a', 'abbr', 'address', 'area', 'article', 'aside', 'audio', 'b', 'base', 'bdi', 'bdo', 'blockquote',
    'body', 'br', 'button', 'canvas', 'caption', 'cite', 'code', 'col', 'colgroup', 'data', 'datalist', 'dd',
    'del', 'details', 'dfn', 'dialog', 'div', 'dl', 'dt', 'em', 'embed', 'fieldset', 'figcaption', 'figure',
    'footer', 'form', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'head', 'header', 'hgroup', 'hr', 'html', 'i',
    'iframe', 'img', 'input', 'ins', 'kbd', 'label', 'legend', 'li', 'link', 'main', 'map', 'mark', 'math',
    'menu', 'meta', 'meter', 'nav', 'noscript', 'object', 'ol', 'optgroup', 'option', 'output', 'p',
    'picture', 'pre', 'progress', 'q', 'rp', 'rt', 'ruby', 's', 'samp', 'script', 'search', 'section',
    'select', 'slot', 'small', 'source', 'span', 'strong', 'style', 'sub', 'summary', 'sup', 'svg', 'table',
    'tbody', 'td', 'template', 'textarea', 'tfoot', 'th', 'thead', 'time', 'title', 'tr', 'track', 'u', 'ul',
    'var', 'video', 'wbr']
MENU_ELEMENTS = ['center', 'font', 'strike']

# The attributes a page needs most of an element (the required ones first), at the top of its list;
# its other own attributes follow in alphabetical order, then the global ones, aria-* last.
COMMON_ATTRIBUTES = {
    'a': ['href', 'target', 'rel'], 'area': ['alt', 'href', 'shape', 'coords'], 'audio': ['src', 'controls'],
    'base': ['href', 'target'], 'body': ['bgcolor', 'text', 'link', 'vlink', 'alink', 'background'],
    'button': ['type', 'name', 'value'], 'col': ['span'], 'colgroup': ['span'], 'data': ['value'],
    'del': ['datetime', 'cite'], 'embed': ['src', 'type', 'width', 'height'], 'font': ['color', 'size', 'face'],
    'form': ['action', 'method'], 'html': ['lang'], 'iframe': ['src', 'width', 'height'],
    'img': ['src', 'alt', 'width', 'height'], 'input': ['type', 'name', 'value'], 'ins': ['datetime', 'cite'],
    'label': ['for'], 'li': ['value'], 'link': ['rel', 'href', 'type'], 'map': ['name'],
    'meta': ['charset', 'name', 'content', 'http-equiv'], 'meter': ['value', 'min', 'max'],
    'object': ['data', 'type', 'width', 'height'], 'ol': ['start', 'type'], 'optgroup': ['label'],
    'option': ['value', 'selected'], 'output': ['for', 'name'], 'progress': ['value', 'max'],
    'q': ['cite'], 'script': ['src', 'type'], 'select': ['name', 'multiple', 'size'],
    'source': ['src', 'srcset', 'type'], 'table': ['border', 'cellpadding', 'cellspacing', 'width'],
    'td': ['colspan', 'rowspan'], 'textarea': ['name', 'rows', 'cols'], 'th': ['colspan', 'rowspan', 'scope'],
    'time': ['datetime'], 'track': ['src', 'kind', 'srclang', 'label'],
    'video': ['src', 'width', 'height', 'controls', 'poster']}
COMMON_GLOBAL_ATTRIBUTES = ['class', 'id', 'style', 'title', 'lang', 'dir']


def attribute_order(names, common):
    names = set(names)
    first = [n for n in common if n in names]
    return first + sorted(names - set(first), key=lambda n: (n.startswith('aria-'), n))


def load(folder):
    imports = []
    names = []
    for package, (version, path, export) in PACKAGES.items():
        meta = json.load(open(f'{folder}/{package}-{version}/package/package.json'))
        if meta['version'] != version or meta['license'] != 'MIT':
            sys.exit(f'{package}: expected {version} under MIT, found {meta["version"]} {meta["license"]}')
        imports.append(f"import {{{export}}} from '{folder}/{package}-{version}/package/{path}'")
        names.append(export)
    script = '\n'.join(imports) + f"\nconsole.log(JSON.stringify({{{', '.join(names)}}}))\n"
    out = subprocess.run(['node', '--input-type=module', '-e', script], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def cstr(s):
    out = '"'
    for b in s.encode('utf-8'):
        if b in (0x22, 0x5C):
            out += '\\' + chr(b)
        elif 0x20 <= b < 0x7F:
            out += chr(b)
        else:
            out += '\\%03o' % b
    return out + '"'


def state_value(state):
    if isinstance(state, list):
        named = [s for s in state if s]
        return named[-1] if named else None
    return state or None


def main():
    data = load(sys.argv[1])
    elements = sorted(set(data['htmlTagNames']))
    void = set(data['htmlVoidElements'])
    attrs = data['htmlElementAttributes']
    global_attrs = attribute_order(set(attrs.get('*', [])) | set(data['ariaAttributes']), COMMON_GLOBAL_ATTRIBUTES)
    offered = set(STANDARD_ELEMENTS) | set(MENU_ELEMENTS)
    missing = offered - set(elements)
    if missing:
        sys.exit(f'html-tag-names lacks {sorted(missing)}')

    value_sets = []
    for attribute, definitions in sorted(data['enumeratedAttributes'].items()):
        if attribute in SKIPPED_VALUE_SETS:
            continue
        if isinstance(definitions, dict):
            definitions = [definitions]
        for d in definitions:
            values = [v for v in (state_value(s) for s in d['states']) if v]
            if not values:
                continue
            selector = d.get('selector', '')
            for element in [e.strip() for e in selector.split(',')] if selector else ['']:
                value_sets.append((attribute, element, values))
    value_sets += HAND_KEPT_VALUES
    value_sets.sort(key=lambda v: (v[0], v[1]))

    out = open(f'{sys.argv[2]}/tags/HtmlData.cpp', 'w', encoding='utf-8')
    w = out.write
    w('// Generated by scripts/gen_html_data.py; do not edit. Sources and licences: see the script.\n')
    w('#include "tags/HtmlData.h"\n\nnamespace quorta::html {\n\n')
    w('const std::vector<Element> &elements()\n{\n    static const std::vector<Element> table{\n')
    for e in elements:
        own = attribute_order(attrs.get(e, []), COMMON_ATTRIBUTES.get(e, []))
        w(f'        {{{cstr(e)}, {cstr(" ".join(own))}, {"true" if e in offered else "false"}}},\n')
    w('    };\n    return table;\n}\n\n')
    w('const char *globalAttributes()\n{\n    return ' + cstr(' '.join(global_attrs)) + ';\n}\n\n')
    w('const std::vector<ValueSet> &valueSets()\n{\n    static const std::vector<ValueSet> table{\n')
    for attribute, element, values in value_sets:
        w(f'        {{{cstr(attribute)}, {cstr(element)}, {cstr(" ".join(values))}}},\n')
    w('    };\n    return table;\n}\n\n')
    w('} // namespace quorta::html\n')
    out.close()

    write_shared(open(f'{sys.argv[2]}/html/HtmlTables.cpp', 'w', encoding='utf-8'), void)


def write_shared(out, void):
    w = out.write
    legacy = {k for k in html.entities.html5 if not k.endswith(';')}
    refs = sorted((k[:-1], v) for k, v in html.entities.html5.items() if k.endswith(';'))
    flags = {}
    for names, flag in ((void, 'Void'), (RAW_TEXT, 'RawText'), (ESCAPABLE_RAW_TEXT, 'EscapableRawText'),
                        (OPTIONAL_END, 'OptionalEnd'), (INLINE, 'Inline')):
        for n in names:
            flags.setdefault(n, []).append(flag)
    w('// Generated by scripts/gen_html_data.py; do not edit. Sources and licences: see the script.\n')
    w('#include "html/Elements.h"\n#include "html/References.h"\n\nnamespace quorta::html {\n\n')
    w('const std::vector<ElementCategories> &elementCategories()\n{\n    static const std::vector<ElementCategories> table{\n')
    for n in sorted(flags):
        w(f'        {{{cstr(n)}, {" | ".join(flags[n])}}},\n')
    w('    };\n    return table;\n}\n\n')
    w('const std::vector<NamedReference> &namedReferences()\n{\n    static const std::vector<NamedReference> table{\n')
    for name, text in refs:
        w(f'        {{{cstr(name)}, {cstr(text)}, {"true" if name in legacy else "false"}}},\n')
    w('    };\n    return table;\n}\n\n} // namespace quorta::html\n')
    out.close()

if __name__ == '__main__':
    main()
