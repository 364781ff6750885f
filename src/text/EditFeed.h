#pragma once

#include <QByteArrayView>
#include <QtGlobal>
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

// The listeners of one buffer's edits, in the order they came; a listener may leave while told.
class EditFeed
{
public:
    void add(EditListener *listener);
    void remove(EditListener *listener);
    bool isEmpty() const { return m_listeners.empty() && !m_onChange; }
    // A plain callback for every changing(), beside the listeners.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    EditNeeds needs() const;
    void tellChanging();
    void tellEdited(const Edit &edit);
    void tellReplaced();

private:
    template<typename F>
    void forEach(F f);

    std::vector<EditListener *> m_listeners;
    std::function<void()> m_onChange;
};

} // namespace quorta
