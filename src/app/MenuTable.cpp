/*
 * Holds the menu bar as a constant table and hands it out as a read-only view. The rows form a
 * tree written in reading order: each row names its parent by object name, and a submenu's row
 * comes before the rows that hang from it, so a builder going through once finds each parent
 * already made. A parent's rows may resume after a nested submenu: "printersetup" hangs from
 * "file" although it follows the rows of "print". Nothing here acts on a choice; other code finds
 * an entry by its name.
 */
#include "MenuTable.h"

#include <array>

namespace quorta {
namespace {
using R = MenuRow;
// Names are unique over the whole table, separators included, because MainWindow looks entries up
// by name alone. Renaming "save" would make entry() return nullptr in publishCommand, which calls
// isEnabled() on the result. Shortcuts are unique too, since Qt triggers neither action when two
// share a key; before adding one, note that Ctrl+F is bold, Ctrl+B quits and Ctrl+Z centres.
// Captions hold umlauts, so they must be decoded as UTF-8. Each row is spelled R{...} because
// std::array deduces its element type and length from the rows.
constexpr std::array kRows = {
    R{R::Menu, "", "file", "&Datei", "", true},
    R{R::Command, "file", "new", "&Neu...", "", true},
    R{R::Command, "file", "open", "Ö&ffnen...", "Ctrl+O", true},
    R{R::Command, "file", "shut", "Sch&ließen", "", false},
    R{R::Separator, "file", "foo", "-", "", true},
    R{R::Command, "file", "save", "&Speichern", "Ctrl+S", false},
    R{R::Command, "file", "saveas", "Speichern &unter...", "", false},
    R{R::Command, "file", "publish", "&Veröffentlichen...", "Ctrl+Shift+U", true},
    R{R::Command, "file", "checkfolder", "&Ordner prüfen...", "", true},
    R{R::Separator, "file", "line2", "-", "", true},
    R{R::Menu, "file", "print", "&Drucken", "", true},
    R{R::Command, "print", "printsel", "&Markierung", "", true},
    R{R::Command, "print", "printall", "&Alles", "", true},
    R{R::Command, "file", "printersetup", "Drucker &einrichten...", "", true},
    R{R::Separator, "file", "line3", "-", "", true},
    R{R::Command, "file", "quit", "&Beenden", "Ctrl+B", true},

    // Enabled and disabled together with "words" (MainWindow::setEntryEnabled).
    R{R::Menu, "", "edit", "&Bearbeiten", "", true},
    R{R::Command, "edit", "find", "&Suchen und Ersetzen...", "Ctrl+H", true},
    R{R::Command, "edit", "findnext", "&Weitersuchen", "Ctrl+G", true},
    R{R::Separator, "edit", "s1", "-", "", true},
    R{R::Command, "edit", "breaklines", "Lange Zeilen umbrechen", "", true},
    R{R::Separator, "edit", "s2", "-", "", true},
    R{R::Toggle, "edit", "autoclose", "&Tags automatisch schließen", "", true},
    R{R::Command, "edit", "partner", "Zum &passenden Tag", "Ctrl+M", true},

    R{R::Menu, "", "display", "&Ansicht", "", true},
    R{R::Toggle, "display", "preview", "&Vorschaufenster", "F9", true},
    R{R::Command, "display", "checklist", "&Fehlerliste", "F8", true},
    R{R::Toggle, "display", "checkrunning", "Seite laufend &prüfen", "", true},
    R{R::Toggle, "display", "spelling", "&Rechtschreibung prüfen", "F7", true},
    R{R::Command, "display", "nextmisspelt", "&Nächster Rechtschreibfehler", "Ctrl+F7", true},
    R{R::Command, "display", "a11ycheck", "&Barrierefreiheit prüfen", "Ctrl+F8", true},
    R{R::Toggle, "display", "a11yrunning", "Seite laufend auf Barrierefreiheit prüfen", "", true},

    R{R::Menu, "", "words", "&Text", "", true},
    R{R::Menu, "words", "size", "Text&größe", "", true},
    R{R::Command, "size", "h1", "Größe 1 (kleinste)", "F1", true},
    R{R::Command, "size", "h2", "Größe 2", "F2", true},
    R{R::Command, "size", "h3", "Größe 3", "F3", true},
    R{R::Command, "size", "h4", "Größe 4", "F4", true},
    R{R::Command, "size", "h5", "Größe 5", "F5", true},
    R{R::Command, "size", "h6", "Größe 6 (größste)", "F6", true},
    R{R::Menu, "words", "colors", "Text&farbe", "", true},
    R{R::Command, "colors", "blkcolor", "Schwarz", "Shift+F1", true},
    R{R::Command, "colors", "wcolor", "Weiß", "Shift+F2", true},
    R{R::Command, "colors", "rcolor", "Rot", "Shift+F3", true},
    R{R::Command, "colors", "gcolor", "Grün", "Shift+F4", true},
    R{R::Command, "colors", "bcolor", "Blau", "Shift+F5", true},
    R{R::Command, "colors", "ycolor", "Gelb", "Shift+F6", true},
    R{R::Command, "colors", "mcolor", "Magenta", "Shift+F7", true},
    R{R::Command, "colors", "ccolor", "Cyan", "Shift+F8", true},
    R{R::Menu, "words", "align", "&Ausrichtung", "", true},
    R{R::Command, "align", "aleft", "&Linksbündug", "Ctrl+L", true},
    R{R::Command, "align", "aright", "&Rechtsbündig", "Ctrl+R", true},
    R{R::Command, "align", "acenter", "&Zentriert", "Ctrl+Z", true},
    R{R::Menu, "words", "style", "&Stil", "", true},
    R{R::Command, "style", "bold", "&Fett", "Ctrl+F", true},
    R{R::Command, "style", "italic", "&Kursiv", "Ctrl+K", true},
    R{R::Command, "style", "underline", "&Unterstrichen", "Ctrl+U", true},
    R{R::Command, "style", "strike", "&Durchgestrichen", "Ctrl+D", true},
    R{R::Command, "words", "break", "&Zeilenumbruch", "Shift+Del", true},

    R{R::Menu, "", "effects", "&Einfügen", "", true},
    R{R::Command, "effects", "graphic", "Grafik...", "", true},
    R{R::Command, "effects", "link", "Link...", "", true},
    R{R::Command, "effects", "list", "Liste...", "", true},
    R{R::Command, "effects", "table", "Tabelle...", "", true},
    R{R::Command, "effects", "line", "Linie...", "", true},

    R{R::Command, "", "prefs", "&Einstellungen", "", true},

    R{R::Menu, "", "help", "&Hilfe", "", true},
    R{R::Command, "help", "content", "&Inhalt", "", true},
    R{R::Command, "help", "search", "&Suchen...", "", true},
    R{R::Separator, "help", "s7", "-", "", true},
    R{R::Command, "help", "about", "&Info", "", true},
};
} // namespace

// The span borrows kRows, which has static storage, so the rows and their strings stay valid for
// the whole run and a caller may keep the pointers.
std::span<const MenuRow> menuRows()
{
    // The span takes its length from the array, so an added row reaches callers without a count to
    // update.
    return kRows;
}

} // namespace quorta
