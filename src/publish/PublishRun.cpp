/*
 * Carries out an upload plan against a server. prepare logs in and marks files that were also
 * changed over there; send then transfers, deletes, and keeps the manifest in step with what
 * really arrived. send goes by the plan's actions alone, so prepare has to run first if changes on
 * the server are to be noticed. Meanwhile RunProgress passes the figures from the worker to the
 * window under a mutex.
 */
#include "publish/PublishRun.h"

#include <QDir>
#include <QElapsedTimer>

namespace quorta::publish {

// Hands out a copy made under the lock, so that file name and counters belong to the same moment.
RunProgress::Snapshot RunProgress::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void RunProgress::start(qint64 allTotal, int filesTotal)
{
    std::lock_guard lock(m_mutex);
    m_now = Snapshot();
    m_now.allTotal = allTotal;
    m_now.filesTotal = filesTotal;
    m_before = 0;
}

void RunProgress::file(const QString &path, qint64 size)
{
    std::lock_guard lock(m_mutex);
    m_now.file = path;
    m_now.fileDone = 0;
    m_now.fileTotal = size;
}

void RunProgress::bytes(qint64 fileDone)
{
    std::lock_guard lock(m_mutex);
    // Held to the planned size, so a file that grew since planning cannot push the total beyond
    // allTotal.
    m_now.fileDone = std::min(fileDone, m_now.fileTotal);
    m_now.allDone = m_before + m_now.fileDone;
}

// Adds the planned size whatever bytes last reported. After files of 100 and 50 bytes m_before is
// 150, and the next file counts on from there.
void RunProgress::fileDone()
{
    std::lock_guard lock(m_mutex);
    m_before += m_now.fileTotal;
    m_now.fileDone = m_now.fileTotal;
    m_now.allDone = m_before;
    ++m_now.filesDone;
}

// Only Changed items cost a question to the server. When one of these fails, the plan is left with
// the items before it already marked.
Outcome prepare(Remote &remote, UploadPlan &plan)
{
    Outcome outcome = remote.probe();
    if (!outcome.ok())
        return outcome;
    for (PlanItem &item : plan.items) {
        if (item.action != PlanItem::Changed)
            continue;
        RemoteStat there;
        outcome = remote.stat(item.path, there);
        if (!outcome.ok())
            return outcome;
        // What the manifest does not know of the server is not counted against it.
        if (!there.exists)
            continue;
        // A value of -1 means not known and is not compared. If the last upload left 500 bytes and
        // the server now reports 520, someone else has changed the file.
        if ((item.lastRemoteSize >= 0 && there.size != item.lastRemoteSize) ||
            (item.lastRemoteMtime >= 0 && there.mtime >= 0 && there.mtime != item.lastRemoteMtime))
            item.action = PlanItem::ChangedOnServer;
    }
    return outcome;
}

SendResult send(Remote &remote, const QString &folder, const UploadPlan &plan, Manifest &manifest,
                const SendOptions &options, RunProgress &progress)
{
    SendResult result;
    // Used for the totals and for the transfer loop alike, so that the progress ends exactly at
    // its total.
    const auto goes = [&](const PlanItem &i) {
        return i.action == PlanItem::New || i.action == PlanItem::Changed ||
               (i.action == PlanItem::ChangedOnServer && options.overwriteChangedOnServer);
    };
    qint64 total = 0;
    int files = 0;
    for (const PlanItem &i : plan.items)
        if (goes(i)) {
            total += i.local.size;
            ++files;
        }
    progress.start(total, files);
    const QDir root(folder);
    // The manifest is written whole and synced to the disk: once a second, and when the upload
    // stops, so that a file that arrived is not sent again.
    QElapsedTimer sinceSaved;
    sinceSaved.start();
    const auto saveNow = [&] {
        manifest.save();
        sinceSaved.restart();
    };
    for (const PlanItem &item : plan.items) {
        // An item passed over keeps its old manifest entry, so the next plan finds it changed
        // again.
        if (!goes(item))
            continue;
        progress.file(item.path, item.local.size);
        Outcome outcome =
            remote.upload(root.filePath(item.path), item.path, [&](qint64 done, qint64) { progress.bytes(done); });
        RemoteStat there;
        // Asks for the size and time the server gave the new file, which the next prepare
        // compares. If this question fails, the file counts as not sent and goes up again next
        // time.
        if (outcome.ok())
            outcome = remote.stat(item.path, there);
        if (!outcome.ok()) {
            saveNow();
            result.outcome = outcome;
            result.failedFile = item.path;
            return result;
        }
        // Starts from the size, hash and time taken while planning, then adds the server's side.
        ManifestEntry entry = item.local;
        entry.remoteSize = there.exists ? there.size : -1;
        entry.remoteMtime = there.exists ? there.mtime : -1;
        manifest.put(item.path, entry);
        if (sinceSaved.elapsed() >= 1000)
            saveNow();
        progress.fileDone();
        ++result.sent;
    }
    // Deleting comes after all uploads: a run that stops while sending has removed nothing.
    if (options.deleteOnServer) {
        for (const PlanItem &item : plan.items) {
            if (item.action != PlanItem::Delete)
                continue;
            Outcome outcome = remote.remove(item.path);
            RemoteStat there;
            // A file someone else took away already is as good as deleted.
            if (!outcome.ok() && outcome.fault != Fault::Cancelled && remote.stat(item.path, there).ok() && !there.exists)
                outcome = Outcome();
            if (!outcome.ok()) {
                saveNow();
                result.outcome = outcome;
                result.failedFile = item.path;
                return result;
            }
            // Only after the removal, so that a file that could not be deleted turns up in the
            // next plan again.
            manifest.erase(item.path);
            ++result.deleted;
        }
    }
    // Takes in whatever came after the last save of the loops above.
    saveNow();
    return result;
}

} // namespace quorta::publish
