#pragma once

#include "platform/CommonDialog.h"
#include "platform/MessageBox.h"
#include "platform/ProgramStarter.h"
#include "platform/Profile.h"

#include <QString>
#include <optional>

namespace quorta {

// The browser that shows the saved page: its path in the profile, its choice in the shared file
// dialog, and its start with the document.

inline const QString kBrowserSection = QStringLiteral("Quorta");
inline const QString kBrowserKey = QStringLiteral("BrowserPath");
// At most 254 characters of the stored path are read.
inline constexpr int kBrowserBufferSize = 255;

inline const QString kBrowserChooserTitle = QStringLiteral("Browser auswählen");
inline const QString kBrowserChooserFilter =
    QStringLiteral("Programme|*.exe;*.pif;*.bat;*.com|Alle Dateien (*.*)|*.*");
// Where the chooser starts while the box names no browser: where the installed browsers are.
inline const QString kBrowserStartFolder = QStringLiteral("/usr/bin");

// What the caller of previewdoc shows when the browser cannot be started.
inline const QString kPreviewFailedText = QStringLiteral("Konnte Datei nicht finden");
inline const QString kPreviewFailedTitle = QStringLiteral("Fehler");
inline constexpr int kPreviewFailedStyle = MessageBox::OkOnly | MessageBox::StopIcon;

// The stored browser path, empty when there is none.
QString loadbrowserpath(const Profile &profile);

// Stores the browser box's text, also when it is empty or unchanged.
void storebrowserpath(Profile &profile, const QString &box);

// Lets the user pick the browser program, starting in kBrowserStartFolder while box (the
// browser box's text) is empty; nothing when the user cancels. Either way the dialog's FileName
// is the document's path again afterwards.
std::optional<QString> chooseBrowser(CommonDialog &dialog, const QString &docpath,
                                     const QString &box);

// Starts the browser named in the box with the document as its one argument (none while the
// document has no file); false when it cannot be started.
bool previewdoc(ProgramStarter &starter, const QString &box, const QString &docpath);

} // namespace quorta
