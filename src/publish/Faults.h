#pragma once

#include "publish/Remote.h"
#include "publish/Site.h"

#include <QString>

namespace quorta::publish {

// What went wrong and what to do, in German, for the window's message.
QString faultText(const Outcome &outcome, const Site &site, const QString &file = QString());
// The question for a server not known yet (SSH key or certificate).
QString unknownHostQuestion(const Site &site, const ServerKey &key);

} // namespace quorta::publish
