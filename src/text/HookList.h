#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace quorta {

// The hooks any number of features hang on one of the text area's questions, kept in the order
// they are asked in. A short vector, walked on every key: no allocation while asking. A hook
// must not add or remove hooks while it is being asked.
template <typename Hook>
class HookList
{
public:
    // After the hooks of a lower order and those of the same order added before.
    void add(const void *owner, int order, Hook hook)
    {
        const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), order,
                                         [](int o, const Entry &e) { return o < e.order; });
        m_entries.insert(at, Entry{owner, order, std::move(hook)});
    }
    // Every hook of this owner.
    void remove(const void *owner)
    {
        std::erase_if(m_entries, [owner](const Entry &e) { return e.owner == owner; });
    }
    bool isEmpty() const { return m_entries.empty(); }

    // Hands each hook in order to visit.
    template <typename Visit>
    void each(const Visit &visit) const
    {
        for (const Entry &e : m_entries)
            visit(e.hook);
    }
    // Hands each hook in order to visit until visit returns true; whether it did.
    template <typename Visit>
    bool any(const Visit &visit) const
    {
        for (const Entry &e : m_entries)
            if (visit(e.hook))
                return true;
        return false;
    }

private:
    struct Entry
    {
        const void *owner;
        int order;
        Hook hook;
    };
    std::vector<Entry> m_entries;
};

} // namespace quorta
