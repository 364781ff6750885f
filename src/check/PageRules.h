#pragma once

#include "check/CheckMessage.h"

#include <QString>

#include <vector>

namespace quorta {

// Rules of the page check beyond tidy's, from the rooms above the check (the site's links):
// run on the check's thread over the text being checked, their findings join tidy's in the
// list, the marks and the label. An instance holds what it needs for one run (a copy), so that
// it may be handed from the GUI thread to the worker.
class PageRules
{
public:
    virtual ~PageRules() = default;
    // Findings with their lines, columns and places in text (UTF-16 units).
    virtual std::vector<CheckMessage> check(const QString &text) const = 0;
};

} // namespace quorta
