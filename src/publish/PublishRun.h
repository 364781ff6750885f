#pragma once

#include "publish/Manifest.h"
#include "publish/Remote.h"
#include "publish/UploadPlan.h"

#include <QString>

#include <mutex>

namespace quorta::publish {

// Where an upload stands, written by the worker and read by the window's timer.
class RunProgress
{
public:
    struct Snapshot
    {
        QString file;
        qint64 fileDone = 0;
        qint64 fileTotal = 0;
        qint64 allDone = 0;
        qint64 allTotal = 0;
        int filesDone = 0;
        int filesTotal = 0;
    };
    Snapshot snapshot() const;
    void start(qint64 allTotal, int filesTotal);
    void file(const QString &path, qint64 size);
    void bytes(qint64 fileDone);
    void fileDone();

private:
    mutable std::mutex m_mutex;
    Snapshot m_now;
    qint64 m_before = 0; // bytes of the files done
};

// Logs in and marks the changed files that were changed on the server since the last upload too
// (their size or time there is not what the manifest says).
Outcome prepare(Remote &remote, UploadPlan &plan);

struct SendOptions
{
    bool overwriteChangedOnServer = false;
    bool deleteOnServer = false;
};

struct SendResult
{
    Outcome outcome;
    QString failedFile; // the file at which it stopped
    int sent = 0;
    int deleted = 0;
};

// Sends what the plan says, file after file, and writes the manifest after each one, so that the
// next upload goes on from the files that did not arrive.
SendResult send(Remote &remote, const QString &folder, const UploadPlan &plan, Manifest &manifest,
                const SendOptions &options, RunProgress &progress);

} // namespace quorta::publish
