#pragma once

namespace quorta {

// Told whenever the page starts afresh with nothing unsaved (opened, saved, a new page, closed)
// and at the program's orderly end, whatever the answer at the prompt was. What was kept against
// losing unsaved edits can go then.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;
    virtual void settled() = 0;
    virtual void ended() = 0;
};

} // namespace quorta
