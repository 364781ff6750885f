#pragma once

#include "ProgramStarter.h"

namespace quorta {

// Starts programs as detached processes, without a shell in between, so no character of a path
// is ever interpreted.
class ProcessStarter final : public ProgramStarter
{
public:
    bool start(const QString &program, const QStringList &arguments) override;
};

} // namespace quorta
