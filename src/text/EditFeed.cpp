/*
 * Passes a buffer's changes to its listeners and numbers them, so that places in an older text can
 * be carried to the current one. Edits and replacements raise the revision before the telling, so
 * a listener that reads it sees the new one. The announcement that a change begins raises nothing.
 */
#include "text/EditFeed.h"

#include <algorithm>

namespace quorta {

void EditFeed::add(EditListener *listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void EditFeed::remove(EditListener *listener)
{
    std::erase(m_listeners, listener);
}

EditNeeds EditFeed::needs() const
{
    EditNeeds all;
    for (const EditListener *l : m_listeners) {
        const EditNeeds n = l->needs();
        all.utf16 = all.utf16 || n.utf16;
        all.removedBytes = std::max(all.removedBytes, n.removedBytes);
    }
    return all;
}

template<typename F>
void EditFeed::forEach(F f)
{
    // A copy, so that a listener may leave (or another join) while it is told.
    const std::vector<EditListener *> listeners = m_listeners;
    // A listener that left during the telling is skipped, since its pointer may already dangle;
    // one that joined is first told next time.
    for (EditListener *l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            f(l);
}

void EditFeed::tellChanging()
{
    if (m_onChange)
        m_onChange();
    forEach([](EditListener *l) { l->changing(); });
}

void EditFeed::tellEdited(const Edit &edit)
{
    ++m_revision;
    if (m_past.size() == kPastEdits)
        m_past.pop_front();
    m_past.push_back({edit.position, std::max(edit.removedUnits, 0), std::max(edit.insertedUnits, 0)});
    forEach([&edit](EditListener *l) { l->edited(edit); });
}

void EditFeed::tellReplaced()
{
    ++m_revision;
    m_replacedAt = m_revision;
    m_past.clear();
    forEach([](EditListener *l) { l->replaced(); });
}

bool EditFeed::editsSince(quint64 revision, std::vector<PastEdit> &edits) const
{
    edits.clear();
    // With the last replacement at revision 5 and now 8, asking from 5 yields the last three
    // edits, while 4 or 9 fails.
    if (revision > m_revision || revision < m_replacedAt)
        return false;
    const quint64 count = m_revision - revision;
    if (count > m_past.size())
        return false;
    edits.assign(m_past.end() - qsizetype(count), m_past.end());
    return true;
}

} // namespace quorta
