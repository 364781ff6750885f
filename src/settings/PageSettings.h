#pragma once

#include "dialogs/PictureChooser.h"
#include "text/Buffer.h"
#include "platform/CommonDialog.h"

#include <QString>
#include <QStringList>

namespace quorta {

// The page settings dialog without its widgets: the background list with its picture entry, the
// link list, the background check box, the browser box and the shown tab, read from and written
// into the page's body tag.
class PageSettings
{
public:
    // bgstate belongs to the main window: the Insert menu's link command resets it to 0.
    PageSettings(Buffer &buffer, PictureChooser &pictures, CommonDialog &dialog, int &bgstate);

    // Load: the nine colours in both lists, the defaults selected, the box unchecked, tab 0.
    void load(const QString &browserpath);
    // Each showing: selects what the page's body tag holds.
    void activate();

    bool checked() const { return m_checked; }
    // The background check box set from code: its click runs when the value changes.
    void setChecked(bool on);
    // The user's click: the value flips, then its click runs.
    void clickCheck();

    // A choice in the background list (ignored while it is disabled) and in the link list.
    void chooseBackground(int index);
    void chooseLink(int index);

    // OK rewrites the body tag; Abbrechen unchecks the box and leaves the text alone.
    void ok();
    void cancel();

    QStringList backgroundEntries() const { return m_background; }
    int backgroundIndex() const { return m_backgroundIndex; }
    bool backgroundEnabled() const { return m_backgroundEnabled; }
    // The link list's entries never change.
    static QStringList linkEntries();
    int linkIndex() const { return m_linkIndex; }

    // The values of the last OK.
    QString bgcolor() const { return m_bgcolor; }
    QString linkcolor() const { return m_linkcolor; }

    QString browserBox() const { return m_browser; }
    void setBrowserBox(const QString &path) { m_browser = path; }
    int tab() const { return m_tab; }
    void setTab(int tab) { m_tab = tab; }

private:
    // The click of the check box; its value is already the new one.
    void checkClicked();
    void togglebgpicture();
    bool hasPictureEntry() const;
    void removePictureEntry();

    Buffer &m_buffer;
    PictureChooser &m_pictures;
    CommonDialog &m_dialog;
    int &m_bgstate;

    QStringList m_background;
    int m_backgroundIndex = -1;
    bool m_backgroundEnabled = true;
    int m_linkIndex = -1;
    bool m_checked = false;
    bool m_listingPicture = false;  // the activation is checking the box for a picture in the page
    QString m_bgcolor;
    QString m_linkcolor;
    QString m_browser;
    int m_tab = 0;
};

} // namespace quorta
