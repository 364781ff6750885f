#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quorta {

// What one showing of a file dialog asks for; filled in by CommonDialog.
struct FileRequest
{
    enum class Mode { Open, Save, Folder }; // Folder: an existing folder, files not shown
    Mode mode = Mode::Open;
    QString title;
    QStringList filters;        // Qt form: "Description (*.a *.b)"
    int filterIndex = 0;        // in: preselected entry; out: the entry the user left chosen
    int programFilter = -1;     // the entry that lists the files one can run, whatever their names
    QString fileName;           // proposed name
    QString folder;             // where the dialog starts when fileName names no folder
    bool fileMustExist = false;
    bool folderMustExist = false;
    bool confirmOverwrite = false;
    QString defaultSuffix;      // added to a typed name without one, e.g. "pdf"
};

// The platform's file dialog: returns the chosen full path, or nothing when the user cancels.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> choose(FileRequest &request) = 0;
};

} // namespace quorta
