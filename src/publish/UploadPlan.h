#pragma once

#include "publish/Manifest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorta::publish {

// Every file of the site's folder that goes up: not the hidden ones, not backups (*~, *.bak),
// not the site's marker; paths relative to the folder with '/', sorted.
QStringList siteFiles(const QString &folder);

struct PlanItem
{
    enum Action { New, Changed, Unchanged, ChangedOnServer, Delete };
    QString path;
    Action action = New;
    ManifestEntry local; // what goes up (size, hash, time); for Delete what went up last time
    // What the server said of the file after the last upload; -1 when nothing is known.
    qint64 lastRemoteSize = -1;
    qint64 lastRemoteMtime = -1;
};

// What an upload does, file by file, against what the last one left (the manifest).
struct UploadPlan
{
    QList<PlanItem> items;
    QString unreadable; // the first file that could not be read, if any

    int count(PlanItem::Action action) const;
    qint64 bytesToSend() const;
    // "12 Dateien, 3 neu, 2 geändert, 1,4 MB" (the size of what goes up).
    QString summary() const;
    bool nothingToDo(bool withDeletes) const;
};

// Reads sizes and times, and the SHA-256 of the files whose size or time changed since the
// manifest was written; deletes are listed always, carried out only when asked.
// A large folder takes a while to read: stopped() is asked between files, and a plan it stops
// is incomplete.
UploadPlan makePlan(const QString &folder, const QStringList &files, const Manifest &manifest,
                    const std::function<bool()> &stopped = {});

// "1,4 MB", "12 kB", "300 Bytes".
QString germanSize(qint64 bytes);

} // namespace quorta::publish
