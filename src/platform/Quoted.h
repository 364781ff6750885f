#pragma once

#include <QString>

namespace quorta {

// A name inside a German message, between „ and “, as every message box and note writes it.
inline QString quoted(const QString &name)
{
    return QStringLiteral("\u201E%1\u201C").arg(name);
}

} // namespace quorta
