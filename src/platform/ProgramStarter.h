#pragma once

#include <QString>
#include <QStringList>

namespace quorta {

// Starts another program on its own and does not wait for it.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    // Each argument reaches the program as it is; false when the program cannot be started.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
};

} // namespace quorta
