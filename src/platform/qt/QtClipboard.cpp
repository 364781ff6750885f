#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quorta {

QString QtClipboard::text() const
{
    // QClipboard::text() asks for text/plain only, so rich text arrives without its markup.
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace quorta
