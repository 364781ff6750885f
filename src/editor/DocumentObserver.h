#pragma once

namespace quorta {

// Told whenever the page starts afresh with nothing unsaved: opened, saved, a new page, closed,
// or the program's orderly end. What was kept against losing unsaved edits can go then.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;
    virtual void settled() = 0;
};

} // namespace quorta
