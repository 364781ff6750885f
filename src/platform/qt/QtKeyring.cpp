/*
 * Keeps secrets in the desktop's keyring, with one QKeychain job per call and no state between
 * calls. Each method builds its job on the stack, sets the key and runs it through wait(), which
 * returns once the job has finished and its result can be read.
 */
#include "platform/qt/QtKeyring.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace quorta {
namespace {

const QString kService = QStringLiteral("Quorta HTML Assistant");

void wait(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The jobs live on the caller's stack, so QtKeychain must not delete them itself when they
    // finish.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    // Clicks and keys are held back until the loop ends, so they cannot start another action in
    // the middle of this one.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool QtKeyring::available(QString &whyNot)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(QStringLiteral("quorta-probe"));
    wait(job);
    switch (job.error()) {
    case QKeychain::NoError:
    // A missing probe entry still proves that the keyring answered.
    case QKeychain::EntryNotFound:
        return true;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        whyNot = QStringLiteral("Der Schlüsselbund des Desktops ist gesperrt oder verweigert den Zugriff; "
                                "das Passwort wird bei jedem Veröffentlichen erfragt.");
        return false;
    default:
        whyNot = QStringLiteral("Kein Schlüsselbund gefunden (GNOME-Schlüsselbund oder KWallet); das Passwort wird "
                                "bei jedem Veröffentlichen erfragt.");
        return false;
    }
}

std::optional<QString> QtKeyring::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    wait(job);
    // A missing entry and a refused access both come back as nullopt.
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool QtKeyring::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    wait(job);
    return job.error() == QKeychain::NoError;
}

void QtKeyring::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    wait(job);
}

} // namespace quorta
