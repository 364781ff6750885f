#pragma once

#include "text/Buffer.h"
#include "platform/CommonDialog.h"

#include <QString>
#include <functional>

namespace quorta {

// The one picture choice that the Insert menu, the link dialog and the page settings share: the
// user picks a file in the shared file dialog and the caller's purpose decides where its name goes.
class PictureChooser
{
public:
    // What the next pickpicture() does with the chosen file; back at InsertTag after every call.
    enum Purpose { InsertTag = 0, LinkText = 2, Background = 4 };

    static inline const QString kTitle = QStringLiteral("Grafik einfügen");
    static inline const QString kFilter =
        QStringLiteral("GIF und JPEG|*.gif;*.jpg|Alle Dateien (*.*)|*.*");

    PictureChooser(Buffer &buffer, CommonDialog &dialog, std::function<QString()> docpath);

    int picmode() const { return m_picmode; }
    void setPicmode(int purpose) { m_picmode = purpose; }
    // Receives the lower-cased file name for the LinkText purpose (the link dialog's text box).
    void setLinkTextSink(std::function<void(const QString &)> sink) { m_linkText = std::move(sink); }

    // Shows the dialog and hands the chosen file's bare name to the purpose. A cancel changes
    // nothing; either way the dialog's FileName is the document's path again afterwards.
    // True when a file was chosen (the background caller needs to know).
    bool pickpicture();

    // The name as the markup refers to it: no folder, lower case.
    static QString markupName(const QString &fileTitle) { return fileTitle.toLower(); }

private:
    Buffer &m_buffer;
    CommonDialog &m_dialog;
    std::function<QString()> m_docpath;
    std::function<void(const QString &)> m_linkText;
    int m_picmode = InsertTag;
};

} // namespace quorta
