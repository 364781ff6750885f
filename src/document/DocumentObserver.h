#pragma once

namespace quorta {

// Told what happens to the one document; each observer overrides only the events it needs.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;
    // Another page is in place: a new page, an opened file, a page from the recovery journal, the
    // page closed, or the page saved under a name chosen anew (Save As). What was shown of the
    // page before, and where its pictures came from, may both be old. A plain Save is not one.
    // The features' one notice of a new page: told once the page has its name and encoding, and
    // for Save As, which the text's own EditListener::replaced() never sees.
    virtual void pageReplaced() {}
    // The page starts afresh with nothing unsaved (opened, saved, a new page, closed): what was
    // kept against losing unsaved edits can go.
    virtual void settled() {}
    // The program's orderly end, whatever the answer at the prompt was.
    virtual void ended() {}
};

} // namespace quorta
