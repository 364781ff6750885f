#pragma once

#include "text/EditFeed.h"

#include <QAccessible>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace quorta {

class TextArea;
class Utf16Index;

// Keeps a text area readable by assistive technologies: installs the accessible that answers
// for it and, only while one listens, turns its edits, caret moves and selections into
// accessibility events. No event is computed while none listens; one may start at any time.
class AccessibleEvents final : public QObject, public QAccessible::ActivationObserver, public EditListener
{
    Q_OBJECT

public:
    // Events for changes larger than this carry no text: a screen reader would not read a whole
    // page out, and copying it would cost the user a pause.
    static constexpr long kMaxEventBytes = 64 * 1024;

    // The one instance of that area, made on first use.
    static AccessibleEvents &of(TextArea &area);
    ~AccessibleEvents() override;

    Utf16Index &index();
    bool isListening() const { return m_listening; }

    void accessibilityActiveChanged(bool active) override;

    EditNeeds needs() const override;
    void edited(const Edit &edit) override;
    void replaced() override;

private:
    explicit AccessibleEvents(TextArea &area);

    void listen(bool on);
    void updated();
    void noteDocument();
    void sendCaretAndSelection();

    TextArea &m_area;
    bool m_listening = false;
    bool m_caretQueued = false;
    // The text area is being destroyed, its feed with it.
    bool m_areaGone = false;
    int m_caret = -1;
    int m_selStart = -1;
    int m_selEnd = -1;
    void *m_document = nullptr;
    QMetaObject::Connection m_updated;
};

} // namespace quorta
