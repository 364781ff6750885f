/*
 * Launches a detached process and returns whether it started; an empty program name gives false.
 */
#include "ProcessStarter.h"

#include <QProcess>

namespace quorta {

bool ProcessStarter::start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace quorta
