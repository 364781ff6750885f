/*
 * Formats size and date cells and filters rows on top of a QFileSystemModel. Cell and row lookups
 * fetch that model through files(); when it gives null, both pass through unchanged. Sorting is
 * handed to the source model.
 */
#include "FileListModel.h"

#include <QFileSystemModel>
#include <QLocale>

namespace quorta {

namespace {
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;
}

QFileSystemModel *FileListModel::files() const
{
    return qobject_cast<QFileSystemModel *>(sourceModel());
}

void FileListModel::setProgramsOnly(bool on)
{
    if (on == m_programsOnly)
        return;
    m_programsOnly = on;
    // Rows already shown or hidden are tested again only because of this call.
    invalidateRowsFilter();
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    QFileSystemModel *model = files();
    if (!model || role != Qt::DisplayRole
        || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QSortFilterProxyModel::data(index, role);
    // With rows hidden, row 2 here may be row 5 in the source, so the index must be mapped first.
    const QModelIndex source = mapToSource(index);
    // Folders have no size; the model leaves that cell empty.
    if (index.column() == kSizeColumn)
        return model->isDir(source) ? QSortFilterProxyModel::data(index, role)
                                    : QVariant(QLocale().formattedDataSize(model->size(source)));
    return QLocale().toString(model->lastModified(source), QLocale::ShortFormat);
}

void FileListModel::sort(int column, Qt::SortOrder order)
{
    if (QAbstractItemModel *model = sourceModel())
        model->sort(column, order);
}

bool FileListModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    QFileSystemModel *model = files();
    if (!m_programsOnly || !model)
        return true;
    const QModelIndex source = model->index(sourceRow, 0, sourceParent);
    // Folders stay whatever their permissions, so the user can still browse to programs inside
    // them.
    return model->isDir(source) || model->fileInfo(source).isExecutable();
}

} // namespace quorta
