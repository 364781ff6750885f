/*
 * Turns the result of a server operation into the German sentences the window shows. Both
 * functions choose their wording by the kind of site, because an SFTP server proves itself with an
 * SSH key and the other kinds with a certificate. unknownHostQuestion asks before a key is
 * accepted; faultText explains afterwards why something stopped, naming the server and, if one was
 * in work, the file. Neither keeps any state, so the text depends on the arguments alone.
 */
#include "publish/Faults.h"

#include "platform/Quoted.h"

namespace quorta::publish {

QString unknownHostQuestion(const Site &site, const ServerKey &key)
{
    // Only SFTP speaks of a key; FTPS and FTP share the certificate wording below.
    if (site.kind == Kind::Sftp)
        return QStringLiteral("Der Server %1 ist unbekannt. Sein Schlüssel hat den Fingerabdruck %2 Nur annehmen, "
                              "wenn Ihr Anbieter diesen Fingerabdruck nennt.")
            .arg(site.host, key.fingerprint);
    return QStringLiteral("Das Zertifikat des Servers %1 ist von keiner bekannten Stelle bestätigt. Es hat den "
                          "Fingerabdruck %2 Nur annehmen, wenn Ihr Anbieter diesen Fingerabdruck nennt.")
        .arg(site.host, key.fingerprint);
}

// An empty result means there was no fault, so a caller can test the text itself. The outcome's
// detail, the library's own words, does not go into the sentence.
QString faultText(const Outcome &outcome, const Site &site, const QString &file)
{
    const QString host = quoted(site.host);
    // Carries its own leading blank and brackets, so that a sentence reads "antwortet nicht (bei
    // ...)." with a file and "antwortet nicht." without one, from the same pattern.
    const QString at = file.isEmpty() ? QString() : QStringLiteral(" (bei %1)").arg(quoted(file));
    // Each Fault has its case and there is no default, so a compiler that checks switches over
    // enums can point here when a new fault is added.
    switch (outcome.fault) {
    case Fault::None:
        return QString();
    case Fault::UnknownHost:
        return site.kind == Kind::Sftp
                   ? QStringLiteral("Der Server %1 ist unbekannt; sein Schlüssel wurde nicht angenommen.").arg(host)
                   : QStringLiteral("Das Zertifikat des Servers %1 wurde nicht angenommen.").arg(host);
    // A single arg fills both places of %1 in the SFTP text. The certificate text gives no hint
    // about known_hosts, since an accepted certificate is kept in the site's settings.
    case Fault::ChangedHostKey:
        return site.kind == Kind::Sftp
                   ? QStringLiteral("Achtung: Der Schlüssel des Servers %1 hat sich geändert. Jemand könnte die "
                                    "Verbindung abfangen. Es wird nichts hochgeladen. Fragen Sie Ihren Anbieter, ob "
                                    "er den Schlüssel gewechselt hat; erst dann den alten Eintrag für %1 aus "
                                    "~/.ssh/known_hosts entfernen (ssh-keygen -R).")
                         .arg(host)
                   : QStringLiteral("Achtung: Das Zertifikat des Servers %1 ist nicht mehr das angenommene. Jemand "
                                    "könnte die Verbindung abfangen. Es wird nichts hochgeladen. Fragen Sie Ihren "
                                    "Anbieter, ob er das Zertifikat gewechselt hat.")
                         .arg(host);
    case Fault::Login:
        // A key file counts only for SFTP. An FTPS site that still has one in its settings is
        // asked to check the password, because that is what its login used.
        return QStringLiteral("Die Anmeldung bei %1 wurde abgelehnt. Bitte Benutzer und %2 prüfen.")
            .arg(host, site.keyFile.isEmpty() || site.kind != Kind::Sftp ? QStringLiteral("Passwort")
                                                                          : QStringLiteral("Schlüsseldatei"));
    case Fault::HostNotFound:
        return QStringLiteral("Den Server %1 gibt es nicht. Bitte den Namen prüfen und ob der Rechner mit dem "
                              "Internet verbunden ist.")
            .arg(host);
    case Fault::Refused:
        return QStringLiteral("Der Server %1 nimmt auf Port %2 keine Verbindung an. Bitte Port und Art (SFTP oder "
                              "FTPS) prüfen.")
            .arg(host)
            .arg(site.port);
    // Host and file go in through one arg call, which fills both places in a single pass: a "%2"
    // inside a host name stays plain text instead of being replaced by the file.
    case Fault::Timeout:
        return QStringLiteral("Der Server %1 antwortet nicht%2. Bitte später noch einmal versuchen oder Server und "
                              "Port prüfen.")
            .arg(host, at);
    case Fault::Lost:
        // OpenSSH's server answers a write it cannot do (a full web space) with a bare failure,
        // which reaches us as the same error as a connection that broke.
        return QStringLiteral("Die Übertragung zu %1 ist abgebrochen%2: Die Verbindung riss ab, oder der Server "
                              "nahm die Datei nicht an, etwa weil der Webspace voll ist. Die übertragenen Dateien "
                              "sind angekommen; beim nächsten Veröffentlichen geht es mit den übrigen weiter.")
            .arg(host, at);
    case Fault::Full:
        return QStringLiteral("Der Webspace auf %1 ist voll%2. Bitte Platz schaffen oder den Tarif erweitern.")
            .arg(host, at);
    case Fault::Permission:
        return QStringLiteral("Im Ordner auf dem Server fehlt die Berechtigung zum Schreiben%1. Bitte "
                              "„Ordner auf dem Server“ prüfen.")
            .arg(at);
    case Fault::MissingFile:
        return QStringLiteral("Die Datei%1 gibt es auf dem Server nicht.").arg(at);
    case Fault::LocalFile:
        return QStringLiteral("Die Datei%1 kann nicht gelesen werden.").arg(at);
    case Fault::Cancelled:
        // Without a file the run was stopped between transfers, and there is nothing to say about
        // a half-sent one.
        return file.isEmpty() ? QStringLiteral("Abgebrochen.")
                              : QStringLiteral("Abgebrochen. Die Datei in Arbeit%1 wurde auf dem Server nicht ersetzt.")
                                    .arg(at);
    // Leaves the switch for the general sentence at the end.
    case Fault::Other:
        break;
    }
    return QStringLiteral("Die Übertragung zu %1 ist fehlgeschlagen%2.").arg(host, at);
}

} // namespace quorta::publish
