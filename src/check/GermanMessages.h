#pragma once

#include "check/CheckMessage.h"

#include <QByteArray>
#include <QStringList>

namespace quorta::germanMessages {

// A tidy message in German with its level.
struct Text
{
    CheckLevel level = CheckLevel::Note;
    QString text;
    bool known = false; // false: the table has no text for the key; text is a German stand-in
};

// Our German text for tidy's message key, with tidy's arguments (element, attribute, entity)
// filled in. A key the table lacks gives a plain German sentence naming it.
Text lookup(const QByteArray &key, const QStringList &args);

// The keys the table has a text for, so that tests can run through them.
QList<QByteArray> keys();

} // namespace quorta::germanMessages
