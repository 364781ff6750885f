/*
 * Keeps the settings and results of a shared file and printer dialog: callers set properties, then
 * setAction shows the dialog and stores what was chosen. File dialogs go through the FileChooser
 * as one FileRequest, printer set-up through a callback. A cancel either throws Cancelled or
 * passes silently, depending on m_cancelError. chooseExisting wraps the whole sequence for picking
 * a file and puts the document's name and folder back afterwards.
 */
#include "CommonDialog.h"

#include <QFileInfo>

#include <algorithm>

namespace quorta {

namespace {

QStringList patternsOf(const QString &list)
{
    QStringList patterns;
    for (const QString &p : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.trimmed();
    return patterns;
}

// True only when every pattern is a program type, so "*.exe;*.txt" does not count. The empty check
// is needed because all_of holds for an empty list.
bool arePrograms(const QStringList &patterns)
{
    static const QStringList programTypes{QStringLiteral("*.exe"), QStringLiteral("*.pif"),
                                          QStringLiteral("*.bat"), QStringLiteral("*.com")};
    return !patterns.isEmpty() && std::all_of(patterns.begin(), patterns.end(), [](const QString &p) {
        return programTypes.contains(p, Qt::CaseInsensitive);
    });
}

} // namespace

CommonDialog::CommonDialog(FileChooser &chooser) : m_chooser(chooser) {}

void CommonDialog::setFilter(const QString &filter)
{
    // An index chosen for one filter list means nothing in another; setting the same list again
    // keeps the last choice.
    if (filter != m_filter)
        m_filterIndex = 0;
    m_filter = filter;
}

QStringList CommonDialog::qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Descriptions and patterns alternate, so "Web|*.htm;*.html|Alle|*.*" gives "Web (*.htm
    // *.html)" and "Alle (*)". A last description without patterns is dropped, and an empty filter
    // gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = patternsOf(parts[i + 1]);
        if (arePrograms(patterns))
            patterns = {QStringLiteral("*")};
        for (QString &p : patterns) {
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        result << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

// The position counts pairs exactly as qtFilters does: a program group in parts 2 and 3 is entry
// 1. The first such group wins, and -1 means there is none.
int CommonDialog::programFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (arePrograms(patternsOf(parts[i + 1])))
            return int(i / 2);
    }
    return -1;
}

std::optional<QString> CommonDialog::chooseExisting(const QString &title, const QString &filter,
                                                    const QString &restoredName,
                                                    const QString &folder)
{
    // Between uses FileName names the document, also when showing the dialog throws.
    struct Restore
    {
        CommonDialog &dialog;
        const QString &name;
        const QString initDir;
        ~Restore()
        {
            dialog.setFileName(name);
            dialog.setInitDir(initDir);
        }
    } restore{*this, restoredName, m_initDir};

    setDialogTitle(title);
    setInitDir(folder);
    setFlags(FileMustExist);
    setFilter(filter);
    setFileName(QString());
    // Makes a cancel arrive as an exception, which is how it is told apart from a choice below.
    setCancelError(true);
    try {
        setAction(ShowOpen);
    } catch (const Cancelled &) {
        return std::nullopt;
    }
    // The result is copied before the destructor of restore runs, so the caller gets the chosen
    // file and not the restored name.
    return m_fileName;
}

void CommonDialog::cancelled()
{
    if (m_cancelError)
        throw Cancelled();
}

void CommonDialog::setAction(int action)
{
    if (action == ShowPrinter) {
        // A missing callback counts as a cancel, just like one that returns false.
        if (!m_printerSetup || !m_printerSetup())
            cancelled();
        return;
    }
    if (action != ShowOpen && action != ShowSave)
        return;

    FileRequest request;
    request.mode = action == ShowOpen ? FileRequest::Mode::Open : FileRequest::Mode::Save;
    request.title = m_dialogTitle;
    request.filters = qtFilters(m_filter);
    request.filterIndex = m_filterIndex;
    request.programFilter = programFilter(m_filter);
    request.fileName = m_fileName;
    request.folder = m_initDir;
    request.fileMustExist = m_flags & FileMustExist;
    request.folderMustExist = m_flags & PathMustExist;
    request.confirmOverwrite = m_flags & OverwritePrompt;

    const std::optional<QString> chosen = m_chooser.choose(request);
    // An empty name is treated as a cancel. Nothing has been stored by then, so file name, title
    // and filter index keep their earlier values.
    if (!chosen || chosen->isEmpty()) {
        cancelled();
        return;
    }
    m_filterIndex = request.filterIndex;
    m_fileName = *chosen;
    m_fileTitle = QFileInfo(*chosen).fileName();
}

} // namespace quorta
