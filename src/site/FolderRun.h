#pragma once

#include "schedule/Worker.h"
#include "site/FolderCheck.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace quorta::site {

// One folder check at a time off the GUI thread for the editor: its progress and its report on
// the GUI thread, a cancel that ends it after the pages under way.
class FolderRun final : public QObject
{
    Q_OBJECT

public:
    explicit FolderRun(QObject *parent = nullptr);
    ~FolderRun() override;

    // Checks the folder's pages; open is the editor's page (its file, its text as it stands).
    void start(const QString &root, const QString &openPath, const OpenPage &open);
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void progressed(int done, int total);
    void finished(const quorta::site::FolderReport &report);

private:
    std::shared_ptr<std::atomic<bool>> m_cancel;
    bool m_running = false;
    Worker m_worker;
};

} // namespace quorta::site
