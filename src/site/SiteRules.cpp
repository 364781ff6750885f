/*
 * Checks a page's links against the files around it and returns the findings with line and column.
 * check() lets findLinks() gather the addresses and resolve() sort them by kind; lookUp() then
 * follows the local ones through the folder listings of the SiteDisk. Fragments are compared with
 * the anchors of the page they lead to. Lines and columns are filled in at the end in a single
 * pass, which works because the findings keep the order of the references in the text.
 */
#include "site/SiteRules.h"

#include "site/LinkResolver.h"
#include "site/PageReferences.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorta::site {
namespace {

bool isPageName(const QString &name)
{
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

// Lines and columns of places in one text, asked in text order.
class LineCounter
{
public:
    // Keeps a reference to the text, so the text must outlive the counter.
    explicit LineCounter(const QString &text) : m_text(text) {}

    void place(int pos, CheckMessage &message)
    {
        for (; m_pos < pos && m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text[m_pos];
            if (c == u'\n' || (c == u'\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != u'\n'))) {
                ++m_line;
                m_lineStart = m_pos + 1;
            }
        }
        message.line = m_line;
        message.column = pos - m_lineStart + 1;
    }

private:
    const QString &m_text;
    int m_pos = 0;
    int m_line = 1;
    int m_lineStart = 0;
};

// The target on the disk: found, found in other letter case, missing.
struct Found
{
    enum Kind { Yes, OtherCase, No, Unreadable } kind = No;
    QString path;          // absolute, with the disk's letter case
    QStringList diskNames; // the segments as the disk names them
    bool folder = false;
};

// Follows the segments folder by folder instead of asking for the whole path, since that shows
// which name differs in letter case. With root "/site", segments ["IMG", "a.png"] and a folder
// "img" on the disk, the first name is found through folded and the second exactly: kind is
// OtherCase and path "/site/img/a.png". path is set only when the walk reaches its end.
Found lookUp(SiteDisk &disk, const QString &root, const QStringList &segments)
{
    Found out;
    out.kind = Found::Yes;
    QString where = root;
    for (int i = 0; i < segments.size(); ++i) {
        // The listing is used without a null check, so a SiteDisk must return one even for a
        // folder it cannot read, with readable false.
        const auto listing = disk.listing(where);
        if (!listing->readable) {
            out.kind = Found::Unreadable;
            return out;
        }
        const QString &name = segments[i];
        QString diskName;
        auto exact = listing->names.constFind(name);
        bool isFolder = false;
        if (exact != listing->names.constEnd()) {
            diskName = name;
            isFolder = *exact;
        } else {
            const auto folded = listing->folded.constFind(name.toLower());
            if (folded == listing->folded.constEnd()) {
                out.kind = Found::No;
                return out;
            }
            diskName = *folded;
            isFolder = listing->names.value(diskName);
            // Stays set when later names match exactly: one name in other case is enough to make
            // the address differ. Only a missing or unreadable part further down replaces it.
            out.kind = Found::OtherCase;
        }
        out.diskNames << diskName;
        where += u'/' + diskName;
        out.folder = isFolder;
        if (!isFolder && i + 1 < segments.size()) {
            out.kind = Found::No; // a file where a folder was meant
            return out;
        }
    }
    out.path = where;
    return out;
}

// The address as written with each name the disk spells otherwise in the disk's spelling.
QString diskSpelling(const QString &written, const QStringList &segments, const QStringList &diskNames)
{
    // Parts are matched by name, not position, because written may hold ".." and lacks the folders
    // that came from the base. With segments ["docs", "IMG", "a.png"] and diskNames ["docs",
    // "img", "a.png"], "../IMG/a.png" becomes "../img/a.png". diskNames must be as long as
    // segments, which holds once lookUp() has gone through all of them.
    QStringList parts = written.split(u'/');
    for (QString &part : parts) {
        for (int i = 0; i < segments.size(); ++i) {
            if (part == segments[i] && diskNames[i] != part) {
                part = diskNames[i];
                break;
            }
        }
    }
    return parts.join(u'/');
}

// Line and column are left out here; check() sets them for all findings together.
CheckMessage finding(CheckLevel level, const char *key, const QString &text, const PageReference &ref)
{
    CheckMessage m;
    m.level = level;
    m.key = key;
    m.text = text;
    m.start = ref.start;
    m.length = ref.length;
    return m;
}

} // namespace

SiteRules::SiteRules(PagePlace place, std::shared_ptr<SiteDisk> disk) : m_place(std::move(place)), m_disk(std::move(disk)) {}

QString SiteRules::unsavedText()
{
    return QStringLiteral("Die Seite ist noch nicht gespeichert: Verweise auf Dateien werden geprüft, sobald sie in einem Ordner liegt");
}

std::vector<CheckMessage> SiteRules::check(const QString &text) const
{
    return check(text, nullptr);
}

std::vector<CheckMessage> SiteRules::check(const QString &text, QStringList *linked) const
{
    std::vector<CheckMessage> out;
    const PageLinks links = findLinks(text);
    // Without a path or a disk, files cannot be looked up, but own-disk addresses and fragments of
    // the page itself are still checked.
    const bool saved = !m_place.path.isEmpty() && m_disk;
    BaseFolder pageFolder;
    QString root;
    if (saved) {
        const QString folder = QFileInfo(m_place.path).absolutePath();
        root = QDir::cleanPath(m_place.root.isEmpty() ? folder : m_place.root);
        // Gives the page's folder as seen from the root: "/site/docs/en" under "/site" becomes the
        // segments ["docs", "en"]. A page directly in the root gives ".", and the segments stay
        // empty.
        const QString relative = QDir(root).relativeFilePath(folder);
        if (relative.startsWith(u"..")) {
            root = folder; // a root that does not hold the page is none
        } else if (relative != u".") {
            pageFolder.segments = relative.split(u'/');
        }
    }
    const BaseFolder base = links.hasBase ? moveBase(pageFolder, links.baseHref) : pageFolder;
    const QString ownPath = saved ? QFileInfo(m_place.path).absoluteFilePath() : QString();
    // Set when a link needs the disk before the page is saved, so that one note stands for all
    // such links.
    bool waiting = false;
    for (const PageReference &ref : links.references) {
        const Resolved r = resolve(ref.address, base);
        switch (r.kind) {
        case Resolved::Skip:
        case Resolved::External:
            break;
        case Resolved::OwnDisk:
            out.push_back(finding(CheckLevel::Error, "SITE_OWN_DISK",
                                  QStringLiteral("Absolute Adresse auf der eigenen Platte: %1 (im Netz nicht erreichbar)")
                                      .arg(ref.address.trimmed()),
                                  ref));
            break;
        case Resolved::ThisPage:
            // An empty fragment and "top" in any letter case lead to the start of a page without
            // an anchor of that name, so neither is reported.
            if (!r.fragment.isEmpty() && r.fragment.compare(u"top", Qt::CaseInsensitive) != 0
                && !links.anchors.contains(r.fragment))
                out.push_back(finding(CheckLevel::Warning, "SITE_ANCHOR_HERE",
                                      QStringLiteral("Sprungziel #%1 gibt es auf dieser Seite nicht").arg(r.fragment),
                                      ref));
            break;
        case Resolved::Outside:
            if (!saved) {
                waiting = true;
                break;
            }
            out.push_back(finding(CheckLevel::Note, "SITE_OUTSIDE",
                                  QStringLiteral("Verweist aus dem Ordner der Seite heraus: %1").arg(r.written), ref));
            break;
        case Resolved::Local: {
            if (!saved) {
                waiting = true;
                break;
            }
            const Found found = lookUp(*m_disk, root, r.segments);
            if (found.kind == Found::Unreadable)
                break; // a folder we may not read: nothing to say about what is in it
            if (found.kind == Found::No) {
                out.push_back(finding(CheckLevel::Warning, "SITE_MISSING",
                                      QStringLiteral("Datei nicht gefunden: %1").arg(r.written), ref));
                break;
            }
            if (found.kind == Found::OtherCase) {
                if (linked)
                    linked->append(found.path); // the page is meant, though the server would miss it
                out.push_back(finding(CheckLevel::Warning, "SITE_LETTER_CASE",
                                      QStringLiteral("Groß- und Kleinschreibung weicht ab: %1 heißt auf der Platte %2 "
                                                     "(auf dem Webserver ist das eine andere Datei)")
                                          .arg(r.written, diskSpelling(r.written, r.segments, found.diskNames)),
                                      ref));
                break;
            }
            if (linked && !found.folder && found.path != ownPath)
                linked->append(found.path);
            if (r.fragment.isEmpty() || found.folder || !isPageName(found.path)
                || r.fragment.compare(u"top", Qt::CaseInsensitive) == 0)
                break;
            QSet<QString> anchors;
            // For a link to the page by its own file name, the anchors come from the text being
            // checked, so an id not yet saved already counts.
            if (found.path == ownPath) {
                anchors = links.anchors;
            } else {
                const auto read = m_disk->anchors(found.path);
                // Anchors that could not be read prove nothing about the fragment, so no finding
                // is made.
                if (!read->known)
                    break;
                anchors = read->anchors;
            }
            if (!anchors.contains(r.fragment))
                out.push_back(finding(CheckLevel::Warning, "SITE_ANCHOR",
                                      QStringLiteral("Sprungziel #%1 gibt es in %2 nicht").arg(r.fragment, r.written),
                                      ref));
            break;
        }
        }
    }
    // Runs before the note for unsaved pages goes to the front: that note belongs to no place in
    // the text and must not get a line from here.
    LineCounter lines(text);
    for (CheckMessage &m : out)
        lines.place(m.start, m);
    if (waiting) {
        CheckMessage m;
        m.level = CheckLevel::Note;
        m.key = "SITE_UNSAVED";
        m.text = unsavedText();
        out.insert(out.begin(), std::move(m));
    }
    return out;
}

} // namespace quorta::site
