/*
 * Translates tidy's findings into German: lookup() takes a message key with its arguments and
 * gives back a level, a finished sentence and whether the key was known. The rows sit in a
 * constant array; table() indexes them by key on first use, and fill() puts the arguments into the
 * row's pattern. An unknown key is no failure but yields a generic sentence, so a finding is not
 * lost when tidy reports something the table lacks. The index is not changed after it is built, so
 * later calls only read it.
 */
#include "check/GermanMessages.h"

#include <QHash>

namespace quorta::germanMessages {
namespace {

using L = CheckLevel;

// The level is set here per key and follows what the finding does to the page: MISSING_ENDTAG_FOR
// is an Error, while MISSING_ENDTAG_OPTIONAL, for an end tag that may be left out, is a Note.
// Adding a message takes one new row; its place among the rows would matter only for a doubled
// key, where the later row wins.
struct Row
{
    // Compared byte for byte, case included, so it must be spelled exactly as tidy reports it.
    const char *key;
    CheckLevel level;
    // A row may skip or reorder arguments: NON_MATCHING_ENDTAG uses only %2, and
    // REPEATED_ATTRIBUTE names %3 before %2. Brackets are part of the pattern where wanted, since
    // fill() adds none: TAG_NOT_ALLOWED_IN writes <%2> but a bare %1.
    const char16_t *text; // %1, %2, %3: tidy's arguments in its order
};

// Keyed by tidy's message keys, which stay the same across its versions and languages.
constexpr Row kRows[] = {
    // The page renders differently from what was written.
    {"MISSING_ENDTAG_FOR", L::Error, u"Das End-Tag </%1> fehlt"},
    {"MISSING_ENDTAG_BEFORE", L::Error, u"Vor %2 fehlt das End-Tag </%1>"},
    {"NON_MATCHING_ENDTAG", L::Error, u"Falsch verschachtelt: dieses Tag ist noch offen, als </%2> kommt"},
    {"UNEXPECTED_ENDTAG", L::Error, u"Unerwartetes End-Tag </%1>"},
    {"UNEXPECTED_ENDTAG_ERR", L::Error, u"Unerwartetes End-Tag </%1>"},
    {"UNEXPECTED_ENDTAG_IN", L::Error, u"Unerwartetes End-Tag </%1> in <%2>"},
    {"DISCARDING_UNEXPECTED", L::Error, u"Unerwartetes %1 ohne passendes Gegenstück"},
    {"MISSING_STARTTAG", L::Error, u"Das Start-Tag <%1> fehlt"},
    {"UNKNOWN_ELEMENT", L::Error, u"%1 ist kein HTML-Element, Browser kennen es nicht"},
    {"UNKNOWN_ELEMENT_LOOKS_CUSTOM", L::Error, u"%1 ist kein HTML-Element, Browser kennen es nicht"},
    {"ILLEGAL_NESTING", L::Error, u"%1 darf nicht in sich selbst stehen"},
    {"CANT_BE_NESTED", L::Error, u"%1 darf nicht in sich selbst stehen"},
    {"COERCE_TO_ENDTAG", L::Error, u"<%1> ist wohl als </%2> gemeint"},
    {"UNEXPECTED_GT", L::Error, u"%1: das > am Ende des Tags fehlt"},
    {"UNEXPECTED_END_OF_FILE", L::Error, u"Die Seite endet mitten in %1"},
    {"UNEXPECTED_END_OF_FILE_ATTR", L::Error, u"%1: die Seite endet mitten in den Attributen"},
    {"MISSING_QUOTEMARK", L::Error, u"%1: einem Attributwert fehlt das schließende Anführungszeichen"},
    {"MALFORMED_COMMENT_EOS", L::Error, u"Die Seite endet, bevor der Kommentar endet"},
    {"ELEMENT_NOT_EMPTY", L::Error, u"%1 ist nicht leer oder nicht geschlossen"},
    {"REPLACING_UNEX_ELEMENT", L::Error, u"Unerwartetes %1, Browser lesen es als %2"},

    // It renders, but something is missing, doubled or ignored.
    {"MISSING_DOCTYPE", L::Warning, u"Die Angabe <!DOCTYPE> fehlt"},
    {"MALFORMED_DOCTYPE", L::Warning, u"Die Angabe <!DOCTYPE> ist fehlerhaft"},
    {"DOCTYPE_AFTER_TAGS", L::Warning, u"<!DOCTYPE> darf nicht nach Elementen stehen"},
    {"MISSING_TITLE_ELEMENT", L::Warning, u"Die Seite hat keinen Titel (<title>)"},
    {"MISSING_ATTRIBUTE", L::Warning, u"%1 fehlt das Attribut „%2“"},
    {"ANCHOR_NOT_UNIQUE", L::Warning, u"%1: die id „%2“ kommt auf der Seite schon vor"},
    {"ID_NAME_MISMATCH", L::Warning, u"%1: id und name haben verschiedene Werte"},
    {"REPEATED_ATTRIBUTE", L::Warning, u"%1: das Attribut „%3“ steht doppelt, der Wert „%2“ gilt nicht"},
    {"JOINING_ATTRIBUTE", L::Warning, u"%1: das Attribut „%2“ steht doppelt"},
    {"UNKNOWN_ENTITY", L::Warning, u"Unbekannte Entität oder & ohne Entität: „%1“"},
    {"MISSING_SEMICOLON", L::Warning, u"Der Entität „%1“ fehlt das abschließende Semikolon"},
    {"MISSING_SEMICOLON_NCR", L::Warning, u"Dem Zeichenverweis „%1“ fehlt das abschließende Semikolon"},
    {"UNESCAPED_AMPERSAND", L::Warning, u"Ein & für sich sollte als &amp; geschrieben werden"},
    {"APOS_UNDEFINED", L::Warning, u"Die Entität &apos; gibt es nur in XML und XHTML"},
    {"INVALID_NCR", L::Warning, u"%1: ungültiger Zeichenverweis %2"},
    {"PROPRIETARY_ATTRIBUTE", L::Warning, u"%1: das Attribut „%2“ ist kein HTML"},
    {"PROPRIETARY_ATTR_VALUE", L::Warning, u"%1: der Wert „%2“ ist kein HTML"},
    {"MISMATCHED_ATTRIBUTE_ERROR", L::Warning, u"%1: das Attribut „%2“ ist hier nicht erlaubt"},
    {"MISMATCHED_ATTRIBUTE_WARN", L::Warning, u"%1: das Attribut „%2“ ist hier nicht erlaubt"},
    {"BAD_ATTRIBUTE_VALUE", L::Warning, u"%1: das Attribut „%2“ hat den ungültigen Wert „%3“"},
    {"BAD_ATTRIBUTE_VALUE_REPLACED", L::Warning, u"%1: das Attribut „%2“ hat den ungültigen Wert „%3“"},
    {"ATTRIBUTE_VALUE_REPLACED", L::Warning, u"%1: das Attribut „%2“ hat den ungültigen Wert „%3“"},
    {"INVALID_ATTRIBUTE", L::Warning, u"%1: der Attributname „%2“ ist ungültig"},
    {"MISSING_ATTR_VALUE", L::Warning, u"%1: dem Attribut „%2“ fehlt der Wert"},
    {"UNEXPECTED_QUOTEMARK", L::Warning, u"%1: unerwartetes oder doppeltes Anführungszeichen"},
    {"UNEXPECTED_EQUALSIGN", L::Warning, u"%1: unerwartetes =, der Name des Attributs fehlt"},
    {"SUSPECTED_MISSING_QUOTE", L::Warning, u"Hier fehlt wohl ein Anführungszeichen an einem Attributwert"},
    {"TAG_NOT_ALLOWED_IN", L::Warning, u"%1 ist in <%2> nicht erlaubt"},
    {"INSERTING_TAG", L::Warning, u"Hier fehlt ein <%1>, Browser ergänzen es"},
    {"CONTENT_AFTER_BODY", L::Warning, u"Inhalt nach dem Ende von <body>"},
    {"TOO_MANY_ELEMENTS", L::Warning, u"Zu viele %1-Elemente"},
    {"TOO_MANY_ELEMENTS_IN", L::Warning, u"Zu viele %1-Elemente in <%2>"},
    {"NOFRAMES_CONTENT", L::Warning, u"%1 steht nicht in einem <noframes>-Element"},
    {"DUPLICATE_FRAMESET", L::Warning, u"<frameset> steht doppelt"},
    {"REPLACING_ELEMENT", L::Warning, u"Browser lesen %1 als %2"},
    {"USING_BR_INPLACE_OF", L::Warning, u"Browser lesen %1 als <br>"},
    {"PROPRIETARY_ELEMENT", L::Warning, u"%1 ist kein Standard-HTML, nicht alle Browser zeigen es"},
    {"MALFORMED_COMMENT", L::Warning, u"Kommentar mit zwei Bindestrichen hintereinander"},
    {"MALFORMED_COMMENT_WARN", L::Warning, u"Kommentar mit zwei Bindestrichen hintereinander"},
    {"MALFORMED_COMMENT_DROPPING", L::Warning, u"Einem Kommentar fehlt ein Bindestrich"},
    {"BAD_CDATA_CONTENT", L::Warning, u"„</“ mit einem Buchstaben dahinter ist hier nicht erlaubt"},
    {"INVALID_SGML_CHARS", L::Warning, u"%1: ungültiges Zeichen %2"},
    {"VENDOR_SPECIFIC_CHARS", L::Warning, u"%1: Zeichen %2 gibt es nur unter Windows"},
    {"INVALID_UTF8", L::Warning, u"%1: ungültige UTF-8-Bytes (Zeichen %2)"},
    {"INVALID_UTF16", L::Warning, u"%1: ungültiges UTF-16-Zeichen %2"},
    {"BAD_SURROGATE_PAIR", L::Warning, u"Ungültiges Paar von Ersatzzeichen"},
    {"BAD_SURROGATE_LEAD", L::Warning, u"Ungültiges erstes Ersatzzeichen"},
    {"BAD_SURROGATE_TAIL", L::Warning, u"Ungültiges zweites Ersatzzeichen"},
    {"BACKSLASH_IN_URI", L::Warning, u"%1: die Adresse enthält einen umgekehrten Schrägstrich"},
    {"FIXED_BACKSLASH", L::Warning, u"%1: die Adresse enthält einen umgekehrten Schrägstrich"},
    {"ILLEGAL_URI_REFERENCE", L::Warning, u"%1: die Adresse enthält unzulässige Zeichen"},
    {"ESCAPED_ILLEGAL_URI", L::Warning, u"%1: die Adresse enthält unzulässige Zeichen"},
    {"ILLEGAL_URI_CODEPOINT", L::Warning, u"%1: die Adresse enthält unzulässige Zeichen"},
    {"WHITE_IN_URI", L::Warning, u"%1: die Adresse enthält Leerzeichen"},
    {"NEWLINE_IN_URI", L::Warning, u"%1: die Adresse enthält einen Zeilenumbruch"},
    {"ENCODING_MISMATCH", L::Warning, u"Die Codierung der Seite (%1) passt nicht zu ihren Zeichen (%2)"},
    {"XML_DECLARATION_DETECTED", L::Warning, u"Die Seite beginnt mit einer XML-Deklaration"},
    {"SPACE_PRECEDING_XMLDECL", L::Warning, u"Vor der XML-Deklaration steht Leerraum"},
    {"ATTRIBUTE_IS_NOT_ALLOWED", L::Warning, u"%1: das Attribut „is“ ist an eigenen Elementen nicht erlaubt"},
    {"PREVIOUS_LOCATION", L::Warning, u"<%1> steht schon weiter oben"},
    {"MISSING_IMAGEMAP", L::Warning, u"%1 sollte eine Image-Map auf der Seite verwenden"},

    // Valid for the browsers that show it, only not HTML5.
    {"REMOVED_HTML5", L::Note, u"%1 gibt es in HTML5 nicht mehr; Browser zeigen es weiterhin"},
    {"ELEMENT_VERS_MISMATCH_WARN", L::Note, u"%1 gibt es in %2 nicht"},
    {"ELEMENT_VERS_MISMATCH_ERROR", L::Note, u"%1 gibt es in %2 nicht"},
    {"BAD_SUMMARY_HTML5", L::Note, u"Das Attribut summary an %1 gibt es in HTML5 nicht mehr"},
    {"OBSOLETE_ELEMENT", L::Note, u"%1 ist veraltet, heute schreibt man %2"},
    {"TRIM_EMPTY_ELEMENT", L::Note, u"Leeres Element %1"},
    {"NESTED_EMPHASIS", L::Note, u"Doppelte Hervorhebung %1"},
    {"NESTED_QUOTATION", L::Note, u"<q> in <q>, vielleicht ein Tippfehler"},
    {"MISSING_ENDTAG_OPTIONAL", L::Note, u"Das End-Tag </%1> fehlt; es darf fehlen"},
    {"FOUND_STYLE_IN_BODY", L::Note, u"<style> steht in <body> statt in <head>"},
    {"MOVED_STYLE_TO_HEAD", L::Note, u"<style> steht in <body> statt in <head>"},
    {"XML_ID_SYNTAX", L::Note, u"%1: die ID „%2“ ist in XML-Schreibweise"},
    {"INVALID_XML_ID", L::Note, u"%1: name kann nicht als id dienen"},
    {"ATTR_VALUE_NOT_LCASE", L::Note, u"%1: der Wert „%2“ muss für XHTML klein geschrieben sein"},
    {"CUSTOM_TAG_DETECTED", L::Note, u"Eigenes Element %1"},
    {"ADDED_MISSING_CHARSET", L::Note, u"Die Seite nennt ihre Codierung nicht (<meta charset>)"},
    // Values of letters, digits and a few signs may go without quotes, as the menus write them.
    {"MISSING_QUOTEMARK_OPEN", L::Note, u"Der Wert des Attributs „%1“ steht ohne Anführungszeichen"},
    {"INSERTING_AUTO_ATTRIBUTE", L::Note, u"%1: das Attribut „%2“ fehlt"},
};

// The values are pointers into kRows, which lives as long as the program, so they stay valid and
// no row is copied.
const QHash<QByteArray, const Row *> &table()
{
    // The language runs the initialiser of a local static once, even if two threads arrive
    // together, so the first call needs no lock of its own.
    static const QHash<QByteArray, const Row *> rows = [] {
        QHash<QByteArray, const Row *> hash;
        for (const Row &row : kRows)
            hash.insert(QByteArray(row.key), &row);
        return hash;
    }();
    return rows;
}

// %1..%9 replaced in one pass, so an argument that holds "%2" itself stays as it is.
QString fill(QStringView pattern, const QStringList &args)
{
    QString out;
    out.reserve(pattern.size() + 32);
    // For REPEATED_ATTRIBUTE with the arguments <img>, a.png and src, %1 copies args[0], %3 copies
    // args[2] and %2 copies args[1], which gives "<img>: das Attribut „src“ steht doppelt, der
    // Wert „a.png“ gilt nicht".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A % counts as a placeholder only with a digit from 1 to 9 behind it. A lone % at the
        // end, %0 or %a stays as text, and the length test keeps pattern[i + 1] inside the string.
        // Only one digit is read, so %10 means %1 followed by a 0.
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
            // Turns the digit into an index from 0 to 8: '2' - '1' is 1, the second argument.
            const int n = pattern[i + 1].unicode() - u'1';
            // A placeholder without an argument vanishes: with the single argument p, "%1 in <%2>"
            // becomes "p in <>".
            if (n < args.size())
                out += args[n];
            // Moves onto the digit so that the loop's own step passes it; otherwise the digit
            // would show up behind the argument.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Callers can tell a translated text from the fallback by the last field, which is true only when
// the table had a row.
Text lookup(const QByteArray &key, const QStringList &args)
{
    // value() gives a null pointer for a key that is not in the hash, so the lookup and the test
    // are one step.
    if (const Row *row = table().value(key))
        return {row->level, fill(QStringView(row->text), args), true};
    // The fallback keeps the raw key in the sentence, so the missing row can be found from the
    // list, but drops the arguments. It ranks as a Warning whatever tidy thinks of the finding.
    return {CheckLevel::Warning,
            QStringLiteral("Tidy meldet „%1“; dafür gibt es noch keinen deutschen Text").arg(QString::fromLatin1(key)),
            false};
}

QList<QByteArray> keys()
{
    // A hash has no fixed order, and Qt may seed it differently in another run, so the list can
    // come out in a different order; sort it before comparing or printing it.
    return table().keys();
}

} // namespace quorta::germanMessages
