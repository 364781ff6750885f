#pragma once

#include "text/Buffer.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

namespace quorta {

// The list builder's state and reactions: entries collected one by one, then written at the caret
// as one <list> block. Lives as long as its dialog, so the entries carry over between showings.
class ListBuilder
{
public:
    static inline const QString kPlaceholder = QStringLiteral("Hier Text eingeben");
    static inline const QString kNothingSelected =
        QStringLiteral("Bitte w\u00E4hlen Sie erst einen Eintrag aus der Liste aus.");
    static inline const QString kRemoveTitle = QStringLiteral("Eintrag entfernen");

    ListBuilder(Buffer &buffer, MessageBox &messages);

    // The pieces that "Fertig" sets one after another as the editor's selected text.
    static QStringList blockPieces(const QStringList &entries);
    // The whole block for these entries, every line ended by CR LF.
    static QString block(const QStringList &entries);
    // What a link entry holds: the anchor around the placeholder, the address exactly as typed.
    static QString linkEntry(const QString &address);

    const QStringList &entries() const { return m_entries; }
    // The text box's text, as typed.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The link check box; it has no click reaction of its own, so setting it only stores it.
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    // The selected entry, -1 when none.
    int selected() const { return m_selected; }
    void setSelected(int index);
    // "Fertig": off until the first entry is added, never off again.
    bool isDoneEnabled() const { return m_doneEnabled; }
    // True from open() until done() or cancel() hides the dialog.
    bool isOpen() const { return m_open; }

    // The dialog is being shown.
    void open() { m_open = true; }
    // "Hinzufügen": the text box's text (or its link entry) goes to the end of the list.
    void add();
    // "Entfernen": drops the selected entry, or tells the user to pick one first.
    void remove();
    // "Fertig": writes the block at the caret, replacing the selection, as one undo step.
    void done();
    // "Abbrechen": leaves without inserting.
    void cancel() { m_open = false; }

private:
    Buffer &m_buffer;
    MessageBox &m_messages;
    QStringList m_entries;
    QString m_text;
    bool m_checked = false;
    int m_selected = -1;
    bool m_doneEnabled = false;
    bool m_open = false;
};

} // namespace quorta
