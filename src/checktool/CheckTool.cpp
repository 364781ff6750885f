/*
 * Implements a command-line checker for HTML pages. parse turns the arguments into a Request by
 * way of the options table, which also feeds the help text. run then takes the paths in order,
 * gets a report for each file or folder, and prints a page's messages, its spelling words and its
 * accessibility findings, in that order, with problems going to err. Counters kept across all
 * paths give the closing summary and the exit code. The accessibility helper and the spell checker
 * are made once per run and passed from page to page.
 */
#include "checktool/CheckTool.h"

#include "checktool/AccessibilityRun.h"
#include "files/DocumentFile.h"
#include "site/FolderCheck.h"
#include "spelling/DictionaryChoice.h"
#include "spelling/SpellChecker.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace quorta::checktool {
namespace {

// Only 1 takes the singular, so 0 gives "0 Seiten". The words arrive as UTF-8, which the umlauts
// in "Wörter" depend on.
QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

void print(const site::PageReport &page, const QString &shown, bool notes, QTextStream &out)
{
    for (const CheckMessage &m : page.messages) {
        if (m.level == CheckLevel::Note && !notes)
            continue;
        if (m.line > 0)
            out << shown << u':' << m.line << u':' << m.column << QLatin1String(": ");
        else
            out << shown << QLatin1String(": ");
        out << levelName(m.level) << QLatin1String(": ") << m.text << u'\n';
    }
}

// The accessibility check of one page: its findings printed, their count; false when it could not
// be checked (the reason on err).
bool printAccessibility(AccessibilityRun &axe, const QString &file, const QString &shown, bool notes, int &faults,
                        int &reviews, QTextStream &out, QTextStream &err)
{
    MemoryBuffer buffer;
    AccessibilityRun::Result result;
    // result.ok is false by default, so an unreadable page needs only its reason to leave through
    // the same exit as a failed audit.
    if (!readDocument(file, buffer)) {
        result.reason = QStringLiteral("Die Seite ist nicht lesbar.");
    } else {
        // The decoded text goes to the helper as UTF-8 and is also what the findings are placed
        // in, so the printed lines and columns fit the page whatever encoding it was stored in.
        const QString text = buffer.text();
        result = axe.check(file, text.toUtf8(), text);
    }
    if (!result.ok) {
        err << shown << QLatin1String(": ") << wcag::failureText(result.reason) << u'\n';
        return false;
    }
    for (const wcag::PlacedFinding &placed : result.findings) {
        const bool review = placed.finding.kind == wcag::Finding::Kind::Review;
        // Counted before the filter below, so the summary can tell of reviews that were not
        // printed.
        ++(review ? reviews : faults);
        if (review && !notes)
            continue;
        out << shown << u':' << placed.line << u':' << placed.column << QLatin1String(": ")
            << levelName(CheckLevel::Accessibility) << QLatin1String(": ") << placed.finding.text << u'\n';
    }
    return true;
}

// The spell check of the editor over the pages one after another: the same dictionaries (those
// of other languages opened at once, here on no window's thread), the user's own words.
class Spelling
{
public:
    Spelling()
    {
        m_list.load();
        // The first function turns a language into a dictionary name, empty if there is none; the
        // second opens the dictionary of that name and hands it over before it returns. The second
        // holds this, so the object must not be copied or moved once built; run keeps it behind a
        // pointer.
        m_checker.setOtherLanguages(
            [](const QString &language) {
                const std::optional<DictionaryFiles> files = DictionaryChoice::findOwn(language, DictionaryChoice::folder());
                return files ? files->name : QString();
            },
            [this](const QString &name) {
                const std::optional<DictionaryFiles> files = DictionaryChoice::files(name, DictionaryChoice::folder());
                m_checker.addDictionary(name, files ? SpellEngine::open(*files) : nullptr);
            });
    }

    // One line per marked word; false when no dictionary is there.
    bool print(const QString &path, const QString &shown, QTextStream &out)
    {
        // false is reserved for a missing dictionary, so a page that can't be read counts as done
        // here.
        if (!readDocument(path, m_buffer))
            return true;
        // The language is looked for in the first 65536 characters only.
        const QString language = DictionaryChoice::pageLanguage(m_buffer.textRange(0, 65536));
        const std::optional<DictionaryFiles> files = DictionaryChoice::find(language, DictionaryChoice::folder());
        if (!files)
            return false;
        // The main dictionary is opened again only when its name changes. Pages in German, German,
        // English and German open one three times.
        if (!m_checker.hasDictionary() || m_checker.dictionaryName() != files->name)
            m_checker.setDictionary(SpellEngine::open(*files), files->name);
        // Opening can fail even though the files were found; that is reported just like a missing
        // dictionary.
        if (!m_checker.hasDictionary())
            return false;
        // Makes the whole page count as visible. Lines start at 0, so ten lines give 0 to 9, and
        // the lower bound of 0 keeps the range valid for a page without lines.
        m_marks.setVisibleLines({0, std::max(0, m_buffer.lineCount() - 1)});
        m_checker.pageReplaced();
        // Runs the check to its end: the marks are read only after slice has nothing more to do,
        // since they would be incomplete before.
        while (m_checker.slice(1000, false)) {
        }
        // End of the word printed last; -1 lets a word at offset 0 through. In <b>Haus</b>tür the
        // pieces start at 3 and 11 and the word ends at 14, so the second piece is skipped. This
        // relies on the ranges coming in ascending order.
        int wordEnd = -1;
        for (const MarkRange &r : m_marks.ranges(MarkPurpose::MisspeltWord)) {
            // The further pieces of a word written in pieces (<b>Haus</b>tür).
            if (r.start < wordEnd)
                continue;
            const std::optional<PageWord> w = m_checker.markedWordAt(r.start);
            if (!w)
                continue;
            wordEnd = w->end;
            // Lines are counted from 0 in the buffer and from 1 in the output, hence the line + 1
            // below.
            const int line = m_buffer.lineAt(w->start);
            // Columns in characters, as the page check's.
            const QString before = m_buffer.textRange(m_buffer.lineStart(line), w->start - m_buffer.lineStart(line));
            // A character outside the basic plane takes two UTF-16 units, of which only the first
            // is counted. An "a", an emoji and a space before the word are four units but three
            // characters, so the word is at column 4.
            int column = 1;
            for (qsizetype i = 0; i < before.size(); ++i)
                column += !before[i].isLowSurrogate();
            out << shown << u':' << line + 1 << u':' << column << QStringLiteral(": Rechtschreibung: „%1“\n").arg(w->text);
            ++m_words;
        }
        return true;
    }
    int words() const { return m_words; }

private:
    // The order of these members matters: they are built from top to bottom, and the marks and the
    // checker work on the ones above them. Destruction runs the other way, so the checker goes
    // first.
    MemoryBuffer m_buffer;
    MemoryMarks m_marks{m_buffer};
    WordList m_list{WordList::defaultPath()};
    SpellChecker m_checker{m_buffer, m_marks, m_list};
    int m_words = 0;
};

} // namespace

const std::vector<Option> &options()
{
    // Built on the first call and shared by parse and helpText, so a new row is both understood
    // and listed without a change to either.
    static const std::vector<Option> kOptions{
        {"--hinweise", "auch die Hinweise ausgeben (gültig für Browser, aber kein HTML5)",
         [](Request &r) { r.notes = true; }},
        {"--barrierefreiheit", "auch die Barrierefreiheit prüfen (WCAG 2.1 AA mit axe-core, die Seite dargestellt\n"
                               "                      wie in der Vorschau); „Bitte selbst prüfen“ nur mit --hinweise",
         [](Request &r) { r.accessibility = true; }},
        {"--rechtschreibung", "auch die Wörter ausgeben, die die Rechtschreibprüfung anstreicht",
         [](Request &r) { r.spelling = true; }},
        {"--help", "diese Hilfe zeigen", [](Request &r) { r.help = true; }},
        {"-h", nullptr, [](Request &r) { r.help = true; }},
    };
    return kOptions;
}

Request parse(const QStringList &arguments)
{
    Request request;
    bool onlyPaths = false;
    for (const QString &argument : arguments) {
        // A single "-" is a path, and so is whatever follows "--": in "-- -x.htm" the page named
        // -x.htm is checked.
        if (onlyPaths || !argument.startsWith(u'-') || argument == u"-") {
            request.paths << argument;
            continue;
        }
        if (argument == u"--") {
            onlyPaths = true;
            continue;
        }
        bool known = false;
        for (const Option &option : options()) {
            if (argument == QLatin1String(option.name)) {
                option.set(request);
                known = true;
                break;
            }
        }
        // Keeps the first unknown option for the error message; parsing goes on, and run refuses
        // the whole request.
        if (!known && request.wrong.isEmpty())
            request.wrong = argument;
    }
    return request;
}

QString helpText()
{
    QString text = QStringLiteral(
        "Aufruf: quorta-pruefen [OPTION]... PFAD...\n"
        "Prüft HTML-Seiten wie die Seitenprüfung des Quorta HTML Assistant: Auszeichnung, Verweise,\n"
        "Bilder und Sprungziele. PFAD ist eine Seite (.htm, .html) oder ein Ordner, dessen Seiten\n"
        "samt Unterordnern geprüft werden.\n\n"
        "Ausgabe: eine Zeile je Meldung (datei:zeile:spalte: Art: Meldung), dann eine Zusammenfassung.\n\n"
        "Optionen:\n");
    for (const Option &option : options()) {
        // Rows without a help text, such as -h, work but aren't listed. Two spaces, a name padded
        // to 18 and two more make 22 characters, the indent a further line of help text must bring
        // along itself.
        if (option.help)
            text += QStringLiteral("  %1  %2\n").arg(QString::fromUtf8(option.name).leftJustified(18), QString::fromUtf8(option.help));
    }
    text += QStringLiteral("\nMit --rechtschreibung folgt je angestrichenem Wort eine Zeile\n"
                           "(datei:zeile:spalte: Rechtschreibung: „Wort“), nach denselben Regeln und mit denselben\n"
                           "Wörterbüchern und der eigenen Wortliste wie im Editor; sie zählen nicht als Fehler.\n");
    text += QStringLiteral("\nRückgabewert: 0 ohne Fehler, 1 mit mindestens einem Fehler (mit --barrierefreiheit auch einem\n"
                           "Befund der Barrierefreiheit außer „Bitte selbst prüfen“), 2 wenn ein Pfad nicht lesbar ist oder\n"
                           "eine Seite nicht auf Barrierefreiheit geprüft werden konnte.\n"
                           "Das Programm baut keine Netzverbindung auf: Adressen im Netz werden nicht abgerufen.\n");
    return text;
}

int run(const Request &request, QTextStream &out, QTextStream &err)
{
    // Tested before help, so an unknown option ends with exit code 2 even next to --help.
    if (!request.wrong.isEmpty()) {
        err << QStringLiteral("quorta-pruefen: unbekannte Option „%1“ (--help zeigt die Optionen)\n").arg(request.wrong);
        return Unreadable;
    }
    if (request.help) {
        out << helpText();
        return Clean;
    }
    if (request.paths.isEmpty()) {
        err << QStringLiteral("quorta-pruefen: kein PFAD angegeben (--help zeigt den Aufruf)\n");
        return Unreadable;
    }
    bool unreadable = false;
    int pages = 0;
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    int faults = 0;  // accessibility findings
    int reviews = 0; // "Bitte selbst prüfen"
    // Null unless asked for; further down the pointer itself tells whether the check is on.
    std::unique_ptr<AccessibilityRun> axe;
    if (request.accessibility)
        axe = std::make_unique<AccessibilityRun>();
    std::unique_ptr<Spelling> spelling;
    bool noDictionary = false;
    if (request.spelling)
        spelling = std::make_unique<Spelling>();
    for (const QString &path : request.paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            err << QStringLiteral("%1: nicht gefunden\n").arg(path);
            // A bad path doesn't stop the run: the others are still checked, and the flag decides
            // the exit code at the end.
            unreadable = true;
            continue;
        }
        if (!info.isReadable()) {
            err << QStringLiteral("%1: nicht lesbar\n").arg(path);
            unreadable = true;
            continue;
        }
        site::FolderReport report;
        // How the paths are shown: as given, so that an editor finds them from where it ran us.
        QString shownBase;
        QString folder; // where the report's pages are relative to
        if (info.isDir()) {
            folder = info.absoluteFilePath();
            report = site::FolderCheck::checkFolder(info.absoluteFilePath(), {});
            // Pages carry paths relative to the folder. "site" becomes "site/", so sub/a.htm is
            // shown as site/sub/a.htm; for "." the prefix is dropped and only sub/a.htm remains.
            shownBase = path.endsWith(u'/') ? path : path + u'/';
            if (path == u".")
                shownBase.clear();
        } else {
            // A file named directly must look like a page by its name; any other is refused and
            // makes the run end with code 2.
            if (!site::FolderCheck::isPage(info.fileName())) {
                err << QStringLiteral("%1: keine HTML-Seite (.htm, .html), nicht geprüft\n").arg(path);
                unreadable = true;
                continue;
            }
            folder = info.absolutePath();
            report = site::FolderCheck::checkPages(info.absolutePath(), {info.absoluteFilePath()}, {});
            report.unlinked.clear(); // one page alone: nothing could link to it
            // Keeps just what the user typed before the file name: docs/x.htm leaves "docs/", and
            // x.htm alone leaves nothing.
            shownBase = path.left(path.size() - info.fileName().size());
        }
        // Problems of the path as a whole; the pages that were reported are still printed below.
        for (const QString &problem : report.problems) {
            err << path << QLatin1String(": ") << problem << u'\n';
            unreadable = true;
        }
        for (int i = 0; i < int(report.pages.size()); ++i) {
            const site::PageReport &page = report.pages[size_t(i)];
            const QString shown = shownBase + page.relative;
            // A page that failed is neither counted as checked nor passed to the spelling and
            // accessibility checks.
            if (!page.failure.isEmpty()) {
                err << shown << QLatin1String(": ") << page.failure << u'\n';
                unreadable = true;
                continue;
            }
            ++pages;
            print(page, shown, request.notes, out);
            if (spelling && !spelling->print(page.path, shown, out))
                noDictionary = true;
            if (page.cut)
                out << shown << QStringLiteral(": Hinweis: Mehr als %1 Meldungen, der Rest ist nicht aufgeführt\n")
                                   .arg(CheckResult::kMaxMessages);
            // Counted whether or not the notes were printed, so the summary is the same with and
            // without --hinweise.
            errors += page.count(CheckLevel::Error);
            warnings += page.count(CheckLevel::Warning);
            notes += page.count(CheckLevel::Note);
            // The folder is absolute, so the helper's file is found even where shown is a relative
            // path. A page that couldn't be audited counts as unreadable, though its other
            // messages are already out.
            if (axe && !printAccessibility(*axe, QDir(folder).filePath(page.relative), shown, request.notes, faults, reviews,
                                           out, err))
                unreadable = true;
        }
        // Holds indices into report.pages. These notes aren't among a page's own messages, so they
        // are counted here.
        for (int index : report.unlinked) {
            ++notes;
            const QString shown = shownBase + report.pages[size_t(index)].relative;
            if (request.notes)
                out << shown << QLatin1String(": ") << levelName(CheckLevel::Note) << QLatin1String(": ")
                    << site::FolderCheck::unlinkedText(report.pages[size_t(index)].relative) << u'\n';
        }
    }
    // One error and two warnings on three pages give "3 Seiten geprüft: 1 Fehler, 2 Warnungen";
    // without errors the text is "keine Fehler" instead of a zero.
    QString summary = counted(pages, "Seite", "Seiten") + QStringLiteral(" geprüft: ")
                      + (errors ? counted(errors, "Fehler", "Fehler") : QStringLiteral("keine Fehler"))
                      + QStringLiteral(", ") + counted(warnings, "Warnung", "Warnungen");
    summary += QStringLiteral(", ") + counted(notes, "Hinweis", "Hinweise");
    if (axe)
        summary += QStringLiteral(", %1 Barrierefreiheit, %2 selbst zu prüfen").arg(faults).arg(reviews);
    // Points to the option only when something was in fact held back.
    if (!request.notes && (notes || reviews))
        summary += QStringLiteral(" (mit --hinweise ausgeben)");
    if (spelling)
        summary += QStringLiteral(", ") + counted(spelling->words(), "Wort angestrichen", "Wörter angestrichen");
    // Said once after all pages, however many were affected, and without effect on the exit code.
    if (noDictionary)
        err << QStringLiteral("quorta-pruefen: kein Wörterbuch gefunden, die Rechtschreibung ist nicht geprüft\n");
    out << summary << u'\n';
    out.flush();
    err.flush();
    // Comes before the faults: if a path or page couldn't be checked, the code is 2 even when
    // errors were found elsewhere.
    if (unreadable)
        return Unreadable;
    // Asked for, a fault of accessibility fails the run as a "Fehler" does: a site's script that
    // checks before the upload stops on it.
    return errors || faults ? Faults : Clean;
}

} // namespace quorta::checktool
