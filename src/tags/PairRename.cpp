/*
 * Gives one key's change to both names of a tag pair. arm() accepts a pair only when both tags are
 * whole. key() then works out what the name under the caret would become, checks it with
 * fitsName(), writes the same change into both places and moves the stored ranges, so that the
 * next key finds them right. A key that does not fit disarms and changes nothing.
 */
#include "tags/PairRename.h"

#include "text/Buffer.h"

namespace quorta {

namespace {

// Attributes of one tag: longer ones are no tag typed by hand.
constexpr int kLongestTag = 4096;

// The tag whose name is there ends at its '>' before any other '<' (blanks only, for an end tag).
bool isWhole(const Buffer &buffer, const MarkRange &name, bool endTag)
{
    const QString after = buffer.textRange(name.end(), kLongestTag);
    for (const QChar c : after) {
        if (c == u'>')
            return true;
        if (c == u'<' || (endTag && !c.isSpace()))
            return false;
    }
    // Neither sign came within kLongestTag, or the text ended first.
    return false;
}

} // namespace

bool PairRename::fitsName(QChar c, int offset)
{
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (offset == 0)
        return letter;
    return letter || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.' || c == u':';
}

void PairRename::arm(const Buffer &buffer, const TagPair &pair)
{
    // Disarmed first, so that a refused pair does not leave the earlier one in force.
    m_armed = false;
    if (pair.here.length <= 0 || pair.partner.length <= 0)
        return;
    // Of the two, the tag later in the text is the end tag.
    const bool hereEnds = pair.here.start > pair.partner.start;
    if (!isWhole(buffer, pair.here, hereEnds) || !isWhole(buffer, pair.partner, !hereEnds))
        return;
    m_pair = pair;
    m_armed = true;
}

bool PairRename::key(Buffer &buffer, Key key, QChar c)
{
    if (!m_armed)
        return false;
    MarkRange &here = m_pair.here;
    MarkRange &partner = m_pair.partner;
    const int selStart = buffer.selStart();
    int at = selStart - here.start;
    int removed = buffer.selLength();
    if (at < 0 || selStart + removed > here.end()) {
        m_armed = false;
        return false;
    }
    QString inserted;
    switch (key) {
    case Key::Character:
        inserted = QString(c);
        break;
    case Key::Backspace:
        if (removed == 0) {
            // At the name's start this gives -1, which the check of fits below turns down.
            --at;
            removed = 1;
        }
        break;
    case Key::Delete:
        if (removed == 0)
            removed = 1;
        break;
    }
    const QString name = buffer.textRange(here.start, here.length);
    const QString renamed = name.left(at) + inserted + name.mid(at + removed);
    // Backspace behind "h1" gives at 1, removed 1 and "h", which fits; Delete before its "h"
    // leaves "1", which does not. Delete at the name's end fails on at + removed.
    bool fits = at >= 0 && at + removed <= here.length && !renamed.isEmpty();
    for (int i = 0; fits && i < renamed.size(); ++i)
        fits = fitsName(renamed[i], i);
    if (!fits) {
        m_armed = false;
        return false;
    }
    const auto change = [&](const MarkRange &name) {
        buffer.setSelStart(name.start + at);
        buffer.setSelLength(removed);
        buffer.setSelText(inserted);
    };
    {
        // The later name first, so that the earlier one's place still holds.
        UndoGroup group(buffer);
        if (partner.start > here.start) {
            change(partner);
            change(here);
        } else {
            change(here);
            change(partner);
        }
    }
    // One letter typed over two selected gives -1. Only the later name's start moves, as the
    // earlier name changed in front of it.
    const int delta = int(inserted.size()) - removed;
    if (partner.start > here.start)
        partner.start += delta;
    else
        here.start += delta;
    here.length += delta;
    partner.length += delta;
    buffer.setSelStart(here.start + at + int(inserted.size()));
    return true;
}

} // namespace quorta
