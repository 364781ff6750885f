#include "QtFileChooser.h"

#include "FileListModel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace quorta {

namespace {

// The entry that a filter text from the dialog names: with HideNameFilterDetails Qt hands out
// the caption alone, without the pattern list behind it.
int entryOf(const QStringList &filters, const QString &text)
{
    for (int i = 0; i < filters.size(); ++i) {
        if (filters[i] == text || filters[i].left(filters[i].lastIndexOf(QLatin1String(" ("))) == text)
            return i;
    }
    return -1;
}

} // namespace

std::optional<QString> QtFileChooser::choose(FileRequest &request)
{
    QFileDialog dialog(m_parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Set before the column widths: a new model gives the views new headers.
    auto *list = new FileListModel(&dialog);
    dialog.setProxyModel(list);
    // Room for the name, size, type and date columns without cutting them off.
    dialog.resize(860, 520);
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const int widths[] = {330, 90, 150, 170};
        for (int column = 0; column < 4; ++column)
            details->header()->resizeSection(column, widths[column]);
    }
    // The filter entries read as the program names them, without Qt's pattern list behind.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const bool open = request.mode == FileRequest::Mode::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (request.mode == FileRequest::Mode::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setNameFilters(request.filters);
    const auto showPrograms = [&request, list](const QString &filter) {
        list->setProgramsOnly(request.programFilter >= 0
                              && entryOf(request.filters, filter) == request.programFilter);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, list, showPrograms);
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters[request.filterIndex]);
    showPrograms(dialog.selectedNameFilter());
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty()) {
        const QFileInfo proposed(request.fileName);
        if (proposed.isDir()) {
            dialog.setDirectory(proposed.absoluteFilePath());
        } else {
            if (proposed.isAbsolute())
                dialog.setDirectory(proposed.absolutePath());
            dialog.selectFile(proposed.fileName());
        }
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const int chosenFilter = entryOf(request.filters, dialog.selectedNameFilter());
    if (chosenFilter >= 0)
        request.filterIndex = chosenFilter;
    return dialog.selectedFiles().constFirst();
}

} // namespace quorta
