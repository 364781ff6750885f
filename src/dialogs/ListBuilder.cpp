/*
 * Collects entries as finished markup and writes them out as one block. Whether an entry is a link
 * is settled in add(), so later steps treat all entries alike. block() and done() both build on
 * blockPieces(), which keeps their text the same.
 */
#include "ListBuilder.h"

namespace quorta {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

ListBuilder::ListBuilder(Buffer &buffer, MessageBox &messages) : m_buffer(buffer), m_messages(messages)
{
}

// Gives three pieces more than there are entries: two entries make five, and none still gives the
// empty frame.
QStringList ListBuilder::blockPieces(const QStringList &entries)
{
    QStringList pieces{QStringLiteral("<list>"), kCrLf};
    for (const QString &entry : entries)
        pieces << QStringLiteral("<li>") + entry + QStringLiteral("</li><br>") + kCrLf;
    pieces << QStringLiteral("</list>") + kCrLf;
    return pieces;
}

QString ListBuilder::block(const QStringList &entries)
{
    return blockPieces(entries).join(QString());
}

QString ListBuilder::linkEntry(const QString &address)
{
    return QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + kPlaceholder
           + QStringLiteral("</a>");
}

// An index outside the entries becomes -1, so remove() only has to test for a negative value.
void ListBuilder::setSelected(int index)
{
    m_selected = index >= 0 && index < m_entries.size() ? index : -1;
}

void ListBuilder::add()
{
    if (m_checked) {
        m_entries << linkEntry(m_text);
        setChecked(false);
    } else {
        m_entries << m_text;
    }
    m_doneEnabled = true;
}

void ListBuilder::remove()
{
    if (m_selected < 0) {
        m_messages.show(kNothingSelected, MessageBox::OkOnly | MessageBox::StopIcon, kRemoveTitle);
        return;
    }
    m_entries.removeAt(m_selected);
    // The old index would now point at the following entry, or past the end.
    m_selected = -1;
}

void ListBuilder::done()
{
    {
        // Piece by piece, each after the one before; one undo takes the whole list back.
        UndoGroup group(m_buffer);
        for (const QString &piece : blockPieces(m_entries))
            m_buffer.setSelText(piece);
    }
    // The entries stay, ready for the next showing.
    m_open = false;
}

} // namespace quorta
