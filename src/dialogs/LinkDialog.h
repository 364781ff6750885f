#pragma once

#include "dialogs/PictureChooser.h"
#include "text/Buffer.h"

#include <QString>
#include <functional>

namespace quorta {

// The link dialog's state and event reactions: it composes an anchor to a web or e-mail address,
// shown as a text or as a picture, and puts it in place of the editor's selection.
class LinkDialog
{
public:
    static inline const QString kAddressPrompt = QStringLiteral("Hier Link-Adresse eingeben");
    static inline const QString kTextPrompt = QStringLiteral("Beschreibung für den Link hier eingeben");

    // bgstate reads the page settings' background state; the anchor goes in only while it is 0.
    // The dialog takes the chooser's link-text purpose for its own text box.
    LinkDialog(Buffer &buffer, PictureChooser &chooser, std::function<int()> bgstate);
    ~LinkDialog();
    LinkDialog(const LinkDialog &) = delete;
    LinkDialog &operator=(const LinkDialog &) = delete;

    // Once, when the dialog is first made: web addresses are the starting choice.
    void created();
    // Every showing: both prompts back, the check box cleared (with its reaction).
    void shown();

    QString linkname() const { return m_linkname; }
    // Typed or set by code; either way OK follows whether both boxes hold text.
    void setLinkname(const QString &text);
    QString linktext() const { return m_linktext; }
    void setLinktext(const QString &text);

    bool checked() const { return m_checked; }
    // The user's click: the box turns over and reacts.
    void clickCheck();
    // A change of the box's state, from the user or from code, runs its reaction at once.
    void setChecked(bool on);

    bool email() const { return m_email; }
    void choosePage();
    void chooseEmail();

    bool okEnabled() const { return !m_linkname.isEmpty() && !m_linktext.isEmpty(); }
    // Whether the dialog is up; OK and cancel take it down.
    bool isShown() const { return m_shown; }

    // Puts the anchor in place of the selection (unless the page settings are busy) and closes.
    void ok();
    // Closes without touching the editor.
    void cancel();

    // The anchor for an address and a link text, or a picture's file name when picture is set.
    static QString markup(const QString &address, const QString &text, bool email, bool picture);

private:
    void checkReaction();

    Buffer &m_buffer;
    PictureChooser &m_chooser;
    std::function<int()> m_bgstate;
    QString m_linkname;
    QString m_linktext;
    bool m_checked = false;
    bool m_email = false;
    bool m_shown = false;
};

} // namespace quorta
