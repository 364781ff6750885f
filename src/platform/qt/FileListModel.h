#pragma once

#include <QSortFilterProxyModel>

class QFileSystemModel;

namespace quorta {

// The file dialog's list between Qt's file system model and its views: sizes and dates in the
// program's locale (Qt's model writes them in the system's, English under LANG=C), and, for the
// programs entry of the filter, only folders and the files the user may run.
class FileListModel final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setProgramsOnly(bool on);
    bool programsOnly() const { return m_programsOnly; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The file system model sorts (folders first, dates as dates); the list keeps its order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QFileSystemModel *files() const;

    bool m_programsOnly = false;
};

} // namespace quorta
