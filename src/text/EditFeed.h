#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <vector>

namespace quorta {

// One finished change of the content: removed bytes, then inserted ones, at one place. Byte places
// count the content's UTF-8 form, which never splits a surrogate pair and keeps a CR LF two bytes;
// UTF-16 places are the Buffer's positions. The views are valid during the telling only.
struct Edit
{
    qint64 at = 0;
    qint64 removed = 0;
    QByteArrayView inserted;
    // The removed bytes, for a listener that asked for them (EditNeeds::removedBytes).
    QByteArrayView removedBytes;
    // UTF-16 place and lengths; -1 unless a listener asked for them (EditNeeds::utf16).
    int position = -1;
    int removedUnits = -1;
    int insertedUnits = -1;
    // The first line touched (0-based), and how many line ends went and came.
    int line = 0;
    int linesRemoved = 0;
    int linesInserted = 0;
};

// What the edits must carry for a listener; asked before each change, so it may vary.
struct EditNeeds
{
    bool utf16 = false;
    // Removals up to this many bytes carry their bytes.
    qint64 removedBytes = 0;
};

// Told of the content's changes. A change is told as changing() when it begins (for a typed key
// the text may not have changed yet: no reading then) and as edited() once it has landed, before
// any later change and before the content is next read. A content replaced whole (a new page, an
// opened file) comes as replaced() instead of edits; that is for what follows the content only,
// a feature hears of a new page from the document (DocumentObserver::pageReplaced) instead.
class EditListener
{
public:
    virtual ~EditListener() = default;
    virtual void changing() {}
    virtual void edited(const Edit &edit) { (void)edit; }
    virtual void replaced() {}
    virtual EditNeeds needs() const { return {}; }
};

// One told edit in UTF-16 places, as the feed remembers it for mapping an older text's places.
struct PastEdit
{
    // -1 when the edit carried no UTF-16 places (nobody asked for them).
    int position = -1;
    int removedUnits = 0;
    int insertedUnits = 0;
};

// The listeners of one buffer's edits, in the order they came; a listener may leave while told.
// It counts revisions: each told edit and each whole replacement makes one, so that work done
// for an older text can tell that, and place its result on today's (see mapRange).
class EditFeed
{
public:
    // The edits told last are remembered, this many at most.
    static constexpr size_t kPastEdits = 1024;

    void add(EditListener *listener);
    void remove(EditListener *listener);
    bool isEmpty() const { return m_listeners.empty() && !m_onChange; }
    // A plain callback for every changing(), beside the listeners.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    EditNeeds needs() const;
    void tellChanging();
    void tellEdited(const Edit &edit);
    void tellReplaced();

    // Counts what is told: a buffer tells nothing while its feed has no listener.
    quint64 revision() const { return m_revision; }
    // The edits that made revisions since, after revision, in order; nothing when one of
    // them is forgotten or was a whole replacement (false then).
    bool editsSince(quint64 revision, std::vector<PastEdit> &edits) const;

private:
    template<typename F>
    void forEach(F f);

    std::vector<EditListener *> m_listeners;
    std::function<void()> m_onChange;
    quint64 m_revision = 0;
    // The last whole replacement's revision: nothing before it maps onto the text.
    quint64 m_replacedAt = 0;
    std::deque<PastEdit> m_past;
};

} // namespace quorta
