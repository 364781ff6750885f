#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorta::site {

// What an address in a page points at, as far as it can be told without the disk.
struct Resolved
{
    enum Kind {
        Skip,      // nothing to check: empty, javascript:, data: and the like
        External,  // http:, https:, mailto:, tel:, "//host": never fetched
        ThisPage,  // only a fragment (or a query) of the page itself
        Local,     // a file or folder of the site, path relative to its root
        Outside,   // above the site's root folder
        OwnDisk,   // file:// or a drive letter: absolute on the author's own disk
    };
    Kind kind = Skip;
    // Local: the path's segments below the root, percent-decoded; Outside: how far up it went.
    QStringList segments;
    int above = 0;
    bool folder = false;  // the address ends with '/': a folder is meant
    QString fragment;     // percent-decoded, without '#'; empty for none
    QString written;      // the path as written, percent-decoded, without query and fragment
};

// The folder that a page's relative addresses start from: the page's own folder below the site's
// root, moved by the base element's href when that is relative. external is set for a base on
// another server: then no relative address of the page is local.
struct BaseFolder
{
    QStringList segments;
    int above = 0;
    bool external = false;
};

// Resolves address (an attribute's value with its character references read) from base as a
// browser would for a page on disk: blanks around it trimmed, '\' read as '/', "?query" dropped,
// percent escapes decoded as UTF-8 (invalid ones kept as written), "." and ".." applied.
Resolved resolve(QStringView address, const BaseFolder &base);

// The base folder after a base element's href, resolved from the page's folder.
BaseFolder moveBase(const BaseFolder &pageFolder, QStringView baseHref);

// Percent escapes decoded as UTF-8; text with an invalid escape or invalid UTF-8 stays as written.
QString percentDecoded(QStringView text);

} // namespace quorta::site
