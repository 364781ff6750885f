/*
 * Works out what an upload has to do by comparing the folder with the manifest. siteFiles lists
 * the files, makePlan gives each an action and adds those the manifest knows but the folder no
 * longer has, and the methods of UploadPlan count and describe the result. Nothing here talks to
 * the server. Paths are relative to the site's folder throughout, because they are the manifest's
 * keys as well.
 */
#include "publish/UploadPlan.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace quorta::publish {
namespace {

// Applies to folders too, so a hidden folder is left out with all it contains. The dot rule also
// keeps the .quorta-site marker off the server.
bool skipped(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('~')) ||
           name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
}

// Through OpenSSL, which uses the processor's SHA instructions: a site's 20 MB in a few
// milliseconds instead of a tenth of a second.
bool hashFile(const QString &path, QByteArray &hex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return false;
    // Read in pieces, so that memory use does not grow with the file.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        // An error is negative, the end of the file is 0. Taking the two for the same would give
        // the hash of a cut-off file.
        if (got < 0)
            return false;
        if (got == 0)
            break;
        EVP_DigestUpdate(context.get(), buffer.constData(), size_t(got));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return false;
    // Gives 64 characters, the length Manifest::load insists on. On the failures above hex is left
    // untouched.
    hex = QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
    return true;
}

} // namespace

QStringList siteFiles(const QString &folder)
{
    QStringList found;
    const QDir root(folder);
    // A queue instead of recursion: folders found are added at the end and visited later. Symbolic
    // links are not followed, so a link back to a parent cannot make this run for ever.
    QStringList todo{folder};
    while (!todo.isEmpty()) {
        const QString dir = todo.takeFirst();
        const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                              QDir::NoSymLinks | QDir::Hidden);
        for (const QFileInfo &info : entries) {
            if (skipped(info.fileName()))
                continue;
            if (info.isDir())
                todo.append(info.filePath());
            else if (info.isFile())
                found.append(root.relativeFilePath(info.filePath()));
        }
    }
    // A fixed order, which is also the order in which the files are sent.
    std::sort(found.begin(), found.end());
    return found;
}

int UploadPlan::count(PlanItem::Action action) const
{
    return int(std::count_if(items.begin(), items.end(), [action](const PlanItem &i) { return i.action == action; }));
}

// Includes files changed on the server, although send passes over them unless told to overwrite;
// its own total can therefore be smaller.
qint64 UploadPlan::bytesToSend() const
{
    qint64 sum = 0;
    for (const PlanItem &i : items)
        if (i.action == PlanItem::New || i.action == PlanItem::Changed || i.action == PlanItem::ChangedOnServer)
            sum += i.local.size;
    return sum;
}

QString UploadPlan::summary() const
{
    // Items to delete are in the plan but no longer in the folder, so they do not count as files
    // here.
    const int files = int(items.size()) - count(PlanItem::Delete);
    QString text = files == 1 ? QStringLiteral("1 Datei") : QStringLiteral("%1 Dateien").arg(files);
    text += QStringLiteral(", %1 neu, %2 geändert").arg(count(PlanItem::New)).arg(count(PlanItem::Changed));
    if (const int there = count(PlanItem::ChangedOnServer))
        text += QStringLiteral(", %1 auf dem Server geändert").arg(there);
    if (const int gone = count(PlanItem::Delete))
        text += QStringLiteral(", %1 hier nicht mehr vorhanden").arg(gone);
    return text + QStringLiteral(", ") + germanSize(bytesToSend());
}

// Files that would only be deleted count as work only when deletion is switched on.
bool UploadPlan::nothingToDo(bool withDeletes) const
{
    for (const PlanItem &i : items)
        if (i.action != PlanItem::Unchanged && (i.action != PlanItem::Delete || withDeletes))
            return false;
    return true;
}

UploadPlan makePlan(const QString &folder, const QStringList &files, const Manifest &manifest,
                    const std::function<bool()> &stopped)
{
    UploadPlan plan;
    const QDir root(folder);
    QSet<QString> here;
    for (const QString &path : files) {
        // Returns before the search for missing files below: those not yet visited would otherwise
        // be listed for deletion.
        if (stopped && stopped())
            return plan;
        // Noted before the file is read, so that an unreadable one does not look like a missing
        // one and get deleted on the server.
        here.insert(path);
        const QFileInfo info(root.filePath(path));
        PlanItem item;
        item.path = path;
        item.local.size = info.size();
        item.local.localMtimeMs = info.lastModified().toMSecsSinceEpoch();
        const ManifestEntry *last = manifest.find(path);
        // Same size and same time as at the last upload: the stored hash is taken over and the
        // file is not opened.
        if (last && last->size == item.local.size && last->localMtimeMs == item.local.localMtimeMs) {
            item.local.sha256 = last->sha256;
        } else if (!hashFile(info.filePath(), item.local.sha256)) {
            // Only the first unreadable file is named; the others are left out of the plan as
            // well.
            if (plan.unreadable.isEmpty())
                plan.unreadable = path;
            continue;
        }
        // The hash decides, not the time: a file saved again with the same content stays
        // Unchanged.
        if (!last)
            item.action = PlanItem::New;
        else if (last->size == item.local.size && last->sha256 == item.local.sha256)
            item.action = PlanItem::Unchanged;
        else
            item.action = PlanItem::Changed;
        // Carried along for prepare, which compares them with what the server says now.
        if (last) {
            item.lastRemoteSize = last->remoteSize;
            item.lastRemoteMtime = last->remoteMtime;
        }
        plan.items.append(item);
    }
    QStringList gone;
    for (auto it = manifest.entries().begin(); it != manifest.entries().end(); ++it)
        if (!here.contains(it.key()))
            gone.append(it.key());
    // The manifest is a hash table without a fixed order; sorting makes the plan the same each
    // time.
    std::sort(gone.begin(), gone.end());
    // find cannot give null here, as each path was just taken from the manifest. The item carries
    // the old entry, there being no local file to measure.
    for (const QString &path : gone)
        plan.items.append(PlanItem{path, PlanItem::Delete, *manifest.find(path), -1, -1});
    return plan;
}

// Counts in steps of 1000 and writes a decimal comma: 1500 gives "1,5 kB", 25400 gives "25 kB",
// 2500000 gives "2,5 MB". Only kB values from 10000 bytes up go without a decimal.
QString germanSize(qint64 bytes)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    if (bytes < 1000)
        return bytes == 1 ? QStringLiteral("1 Byte") : QStringLiteral("%1 Bytes").arg(bytes);
    if (bytes < 1000 * 1000)
        return german.toString(double(bytes) / 1000.0, 'f', bytes < 10000 ? 1 : 0) + QStringLiteral(" kB");
    if (bytes < qint64(1000) * 1000 * 1000)
        return german.toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
    return german.toString(double(bytes) / 1e9, 'f', 1) + QStringLiteral(" GB");
}

} // namespace quorta::publish
