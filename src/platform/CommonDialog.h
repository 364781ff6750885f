#pragma once

#include "FileChooser.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace quorta {

// The main window's one file dialog: properties that keep their values between uses, shown by
// writing an action. Every document, picture and browser choice and the printer set-up use it.
class CommonDialog
{
public:
    enum Action { ShowOpen = 1, ShowSave = 2, ShowPrinter = 5 };
    enum Flag { OverwritePrompt = 2, PrintSetup = 64, PathMustExist = 2048, FileMustExist = 4096 };

    // Thrown by setAction when the user cancels and cancelError() is true.
    struct Cancelled : std::exception
    {
        const char *what() const noexcept override { return "file dialog cancelled"; }
    };

    static inline const QString kHtmlFilter =
        QStringLiteral("HTML Dateien|*.htm;*.html|Alle Dateien (*.*)|*.*");

    explicit CommonDialog(FileChooser &chooser);

    QString dialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    QString fileTitle() const { return m_fileTitle; }
    // The folder the dialog starts in when FileName names none; empty: where it was last.
    QString initDir() const { return m_initDir; }
    void setInitDir(const QString &folder) { m_initDir = folder; }
    bool cancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }

    // Shows the dialog and returns when it closes; a cancel throws Cancelled when cancelError() is
    // set and otherwise returns with every property unchanged.
    void setAction(int action);

    // The printer set-up is supplied by the printing code; it returns false when cancelled.
    void setPrinterSetup(std::function<bool()> setup) { m_printerSetup = std::move(setup); }

    // The open dialog for an existing file of the caller's kind, started in folder (empty: where
    // it was last): the chosen full path, or nothing when the user cancels. Afterwards FileName is
    // restoredName again (the document's path) and InitDir as before, whatever happened;
    // FileTitle keeps the chosen file's name.
    std::optional<QString> chooseExisting(const QString &title, const QString &filter,
                                          const QString &restoredName,
                                          const QString &folder = QString());

    // "Desc|*.a;*.b|..." as Qt filter strings; "*.*" stands for every file, with or without a dot.
    // An entry of Windows program types (.exe, .pif, .bat, .com) matches every name: here a
    // program is known by its execute permission, see programFilter.
    static QStringList qtFilters(const QString &filter);
    // The first entry of Windows program types, -1 when there is none.
    static int programFilter(const QString &filter);

private:
    void cancelled();

    FileChooser &m_chooser;
    QString m_dialogTitle;
    int m_flags = FileMustExist;
    QString m_filter = kHtmlFilter;
    int m_filterIndex = 0;
    QString m_fileName;
    QString m_fileTitle;
    QString m_initDir;
    bool m_cancelError = true;
    std::function<bool()> m_printerSetup;
};

} // namespace quorta
