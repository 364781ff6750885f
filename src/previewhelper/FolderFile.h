#pragma once

#include <QString>

namespace quorta {

// A file of the page's folder opened to be served, checked on the open descriptor rather than by
// its name: every folder on the way and the file itself are opened without following a link, and
// what was opened must be a regular file with one name only, so that nothing swapped in between
// the folder's check and the opening (a link, a pipe, a device, a hard link to a file elsewhere)
// is read.
class FolderFile
{
public:
    enum class Answer { File, Missing, Outside, TooLarge };

    struct Result
    {
        Answer answer;
        // The open descriptor for Answer::File (the caller closes it), else -1.
        int fd = -1;
        qint64 size = 0;
    };

    // folder is the page's folder with links resolved, path a file below it (as the folder's
    // rules found it); larger files than maxBytes are not opened.
    static Result open(const QString &folder, const QString &path, qint64 maxBytes);
};

} // namespace quorta
