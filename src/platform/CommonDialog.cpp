#include "CommonDialog.h"

#include <QFileInfo>

namespace quorta {

CommonDialog::CommonDialog(FileChooser &chooser) : m_chooser(chooser) {}

void CommonDialog::setFilter(const QString &filter)
{
    if (filter != m_filter)
        m_filterIndex = 0;
    m_filter = filter;
}

QStringList CommonDialog::qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        result << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

std::optional<QString> CommonDialog::chooseExisting(const QString &title, const QString &filter,
                                                    const QString &restoredName)
{
    // Between uses FileName names the document, also when showing the dialog throws.
    struct Restore
    {
        CommonDialog &dialog;
        const QString &name;
        ~Restore() { dialog.setFileName(name); }
    } restore{*this, restoredName};

    setDialogTitle(title);
    setFlags(FileMustExist);
    setFilter(filter);
    setFileName(QString());
    setCancelError(true);
    try {
        setAction(ShowOpen);
    } catch (const Cancelled &) {
        return std::nullopt;
    }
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
    request.fileName = m_fileName;
    request.fileMustExist = m_flags & FileMustExist;
    request.folderMustExist = m_flags & PathMustExist;
    request.confirmOverwrite = m_flags & OverwritePrompt;

    const std::optional<QString> chosen = m_chooser.choose(request);
    if (!chosen || chosen->isEmpty()) {
        cancelled();
        return;
    }
    m_filterIndex = request.filterIndex;
    m_fileName = *chosen;
    m_fileTitle = QFileInfo(*chosen).fileName();
}

} // namespace quorta
