// The spell check's reading of ordinary German pages: which dictionary, compounds, abbreviations,
// what is not prose, and the words of other languages.
#include "encoding/Cp1252.h"
#include "spelling/Compounds.h"
#include "spelling/DictionaryChoice.h"
#include "spelling/SpellChecker.h"
#include "spelling/SuggestionWorker.h"
#include "spelling/WordSplitter.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace quorta;

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A dictionary of a few words in ISO 8859-1, as Debian's German ones are.
void smallDictionary(const QDir &dir, const QString &base, const QByteArray &words)
{
    put(dir.filePath(base + QStringLiteral(".aff")), "SET ISO8859-1\n");
    put(dir.filePath(base + QStringLiteral(".dic")), QByteArray::number(words.count('\n')) + "\n" + words);
}

TEST(DictionaryChoice, LibreOfficeBeforePlainAndMedicalBeside)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    // Plain only: taken, no extras.
    smallDictionary(dir, QStringLiteral("de_DE"), "Haus\n");
    auto files = DictionaryChoice::find(QString(), dir.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->dic, dir.filePath(QStringLiteral("de_DE.dic")));
    EXPECT_TRUE(files->extraDics.isEmpty());
    // The LibreOffice one beside it wins, under the language's name.
    smallDictionary(dir, QStringLiteral("de_DE_frami"), "Haus\nLeinsaat\n");
    files = DictionaryChoice::find(QStringLiteral("de-DE"), dir.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->name, QStringLiteral("de_DE"));
    EXPECT_EQ(files->dic, dir.filePath(QStringLiteral("de_DE_frami.dic")));
    // An Austrian page without either Austrian one takes the German LibreOffice one.
    files = DictionaryChoice::find(QStringLiteral("de-AT"), dir.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->aff, dir.filePath(QStringLiteral("de_DE_frami.aff")));
    // The medical terms join every German dictionary, not an English one.
    put(dir.filePath(QStringLiteral("de_med.dic")), "1\nAnamnese\n");
    smallDictionary(dir, QStringLiteral("en_US"), "house\n");
    files = DictionaryChoice::find(QString(), dir.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->extraDics, QStringList{dir.filePath(QStringLiteral("de_med.dic"))});
    EXPECT_TRUE(DictionaryChoice::find(QStringLiteral("en"), dir.path())->extraDics.isEmpty());
    const auto engine = SpellEngine::open(*files);
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->knows(QStringLiteral("Leinsaat")));
    EXPECT_TRUE(engine->knows(QStringLiteral("Anamnese")));
    // A damaged medical list leaves the dictionary working without it.
    put(dir.filePath(QStringLiteral("de_med.dic")), QByteArray("\0\1", 2));
    const auto without = SpellEngine::open(*DictionaryChoice::find(QString(), dir.path()));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->knows(QStringLiteral("Anamnese")));
    EXPECT_TRUE(without->knows(QStringLiteral("Haus")));
}

TEST(DictionaryChoice, SameLanguage)
{
    EXPECT_TRUE(DictionaryChoice::sameLanguage(u"", QStringLiteral("de_DE")));
    EXPECT_TRUE(DictionaryChoice::sameLanguage(u"de-CH", QStringLiteral("de_DE")));
    EXPECT_TRUE(DictionaryChoice::sameLanguage(u"DE", QStringLiteral("de_DE")));
    EXPECT_FALSE(DictionaryChoice::sameLanguage(u"en", QStringLiteral("de_DE")));
    EXPECT_FALSE(DictionaryChoice::sameLanguage(u"d", QStringLiteral("de_DE")));
    EXPECT_FALSE(DictionaryChoice::sameLanguage(u"-", QStringLiteral("de_DE")));
}

TEST(DictionaryChoice, ALanguageFindsItsOwnOrNone)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    for (const char *name : {"de_DE", "en_US", "fr_FR", "pt_BR"})
        smallDictionary(dir, QString::fromLatin1(name), "x\n");
    const struct
    {
        const char *language;
        const char *name; // empty: none of its own
    } cases[] = {{"en", "en_US"}, {"en-GB", "en_US"}, {"EN_us", "en_US"}, {"fr", "fr_FR"}, {"fr-CA", "fr_FR"},
                 {"pt", "pt_BR"}, {"de-CH", "de_DE"}, {"it", ""}, {"x-klingon", ""}, {"e", ""}, {"../de", ""}};
    for (const auto &c : cases) {
        const auto files = DictionaryChoice::findOwn(QString::fromLatin1(c.language), dir.path());
        EXPECT_EQ(files ? files->name : QString(), QString::fromLatin1(c.name)) << c.language;
    }
    // The page falls back to German; British English takes its own once there.
    EXPECT_EQ(DictionaryChoice::find(QStringLiteral("it"), dir.path())->name, QStringLiteral("de_DE"));
    smallDictionary(dir, QStringLiteral("en_GB"), "x\n");
    EXPECT_EQ(DictionaryChoice::findOwn(QStringLiteral("en-GB"), dir.path())->name, QStringLiteral("en_GB"));
}

// A German page with English and French inside, the dictionaries of a folder of their own, each
// opened when asked for and handed in later, as the window does off the GUI thread.
TEST(SpellChecker, ALangSwitchesTheDictionaryWhereOneIsInstalled)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    smallDictionary(dir, QStringLiteral("de_DE"), "Haus\nund\n");
    smallDictionary(dir, QStringLiteral("en_US"), "house\nthe\n");
    smallDictionary(dir, QStringLiteral("fr_FR"), "maison\n");
    MemoryBuffer buffer;
    MemoryMarks marks{buffer};
    WordList list{dir.filePath(QStringLiteral("w.txt"))};
    SpellChecker checker{buffer, marks, list};
    QStringList asked;
    checker.setOtherLanguages(
        [&](const QString &language) {
            const auto files = DictionaryChoice::findOwn(language, dir.path());
            return files ? files->name : QString();
        },
        [&](const QString &name) { asked << name; });
    const auto marked = [&] {
        while (checker.slice(1000, false)) {
        }
        QStringList out;
        for (const MarkRange &r : marks.ranges(MarkPurpose::MisspeltWord))
            out << buffer.textRange(r.start, r.length);
        return out;
    };
    buffer.setText(QStringLiteral("<p>Haus und Hous <span lang=\"en-GB\">the house housse Haus <b lang=\"de\">Haus "
                                  "Hause</b></span> <i lang=fr>maison maisonn</i> <i lang=it>casa</i> <q lang=de-CH>Hous</q>"));
    marks.setVisibleLines({0, 0});
    checker.setDictionary(SpellEngine::open(*DictionaryChoice::files(QStringLiteral("de_DE"), dir.path())),
                          QStringLiteral("de_DE"));
    // Until English and French are there, their words wait unmarked; Italian has none.
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("Hous"), QStringLiteral("Hause"), QStringLiteral("Hous")}));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("en_US"), QStringLiteral("fr_FR")}));
    for (const QString &name : asked)
        checker.addDictionary(name, SpellEngine::open(*DictionaryChoice::files(name, dir.path())));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("Hous"), QStringLiteral("housse"), QStringLiteral("Haus"),
                                     QStringLiteral("Hause"), QStringLiteral("maisonn"), QStringLiteral("Hous")}));
    // Each opened once.
    EXPECT_EQ(asked.size(), 2);
    // "Haus" taken into the English list: known in English from now on, not in German; and the
    // English list is a file of its own beside the German one.
    const int english = int(buffer.text().indexOf(QStringLiteral("Haus <b")));
    checker.addToList(*checker.markedWordAt(english));
    EXPECT_FALSE(list.contains(QStringLiteral("Haus")));
    EXPECT_TRUE(checker.listFor(QStringLiteral("en_US")).contains(QStringLiteral("Haus")));
    QFile own(dir.filePath(QStringLiteral("w-en.txt")));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("Haus\n"));
    buffer.setText(buffer.text() + QStringLiteral(" <p lang=en>Haus</p> Haus"));
    checker.pageReplaced();
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("Hous"), QStringLiteral("housse"), QStringLiteral("Hause"),
                                     QStringLiteral("maisonn"), QStringLiteral("Hous")}));
    // A title in the lang of its element.
    buffer.setText(QStringLiteral("<p>Haus und Hous</p><p lang=\"en-GB\" title=\"the housse\">the housse and Haus</p>"
                                  "<p lang=it>casa</p>"));
    checker.pageReplaced();
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("Hous"), QStringLiteral("housse"), QStringLiteral("housse"),
                                     QStringLiteral("and")}));
    // Ignoring an English word leaves the same letters in German marked.
    buffer.setText(QStringLiteral("Hous <p lang=en>Hous</p>"));
    checker.pageReplaced();
    ASSERT_EQ(marked().size(), 2);
    checker.ignore(*checker.markedWordAt(int(buffer.text().lastIndexOf(QStringLiteral("Hous")))));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Hous")});
    EXPECT_EQ(marks.ranges(MarkPurpose::MisspeltWord).front().start, 0);
}

// Each word as text, with its period and lang: "Nr." "Haus/en".
QStringList read(const QString &page)
{
    QStringList out;
    for (const PageWord &w : WordSplitter::split(page))
        out << w.text + (w.period ? QStringLiteral(".") : QString())
                   + (w.language.isEmpty() ? QString() : QLatin1Char('/') + w.language);
    return out;
}

TEST(WordSplitter, WhatIsNoProseIsNotRead)
{
    const struct
    {
        const char *page;
        const char *words;
    } cases[] = {
        {"Nr. 5, Tel. und Dr.&nbsp;med. Ende", "Nr. Tel. und Dr. med. Ende"},
        {"Mit <code>var fehlr</code> und <kbd>Strg</kbd>+<samp>Ausgabe</samp> <var>n</var>", "Mit und"},
        {"<pre>Zeile\n<b>fett</b> mehr</pre>danach", "danach"},
        {"<pre><code>x</code> noch drin</pre> aus", "aus"},
        {"Haus<code>x</code>tür", "Haus tür"},
        {"<p spellcheck=\"false\">Fehlr <span spellcheck=true>Wort</span> nix</p> ja", "Wort ja"},
        {"<div translate=\"no\"><div>Markenname</div> auch</div> hier", "hier"},
        {"<p lang=\"en\">the <i>house</i></p> das <img alt=\"Bild\" lang=fr> <span lang=\"de-AT\">Jänner</span>",
         "the/en house/en das Bild/fr Jänner/de-AT"},
        {"<html lang=\"de\"><p>Haus</p></html>", "Haus"},
        {"<p>Haus</p><p lang=\"en-GB\" title=\"the housse\">the housse</p><p lang=it>casa</p>",
         "Haus the/en-GB housse/en-GB the/en-GB housse/en-GB casa/it"},
        {"Preis 5 &eur; oder &foo Ende &auml;", "Preis oder Ende"},
        {"Bild bilder/logo.png und www.example.de oder /usr/share, z.B. Ende", "Bild und oder Ende"},
        {"gibt's und geht’s", "gibt's und geht’s"},
        {"<code title=\"Hinweis\">x</code><img title=\"Knopf\" spellcheck=\"false\"> Rest", "Rest"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(QString::fromUtf8(c.page)), QString::fromUtf8(c.words).split(u' ', Qt::SkipEmptyParts))
            << c.page;
}

TEST(WordSplitter, OpenElementsCarryOverToALaterPiece)
{
    const QString page = QStringLiteral("<pre>eins <b>zwei</b> drei</pre> vier <p lang=en>five</p>");
    // Pieces start after a blank or a tag, as the checker cuts them.
    for (int cut = 0; cut <= page.size(); ++cut) {
        if (cut > 0 && page[cut - 1] != u' ' && page[cut - 1] != u'>')
            continue;
        const ReadingState state = WordSplitter::readingAfter(QStringView(page).first(cut));
        QStringList words;
        for (const auto &w : WordSplitter::split(QStringView(page).sliced(state.resume.pos), state.resume.pos, state,
                                                 cut, int(page.size())))
            words << w.text + (w.language.isEmpty() ? QString() : QLatin1Char('/') + w.language);
        QStringList whole;
        for (const auto &w : WordSplitter::split(page))
            if (w.start >= cut)
                whole << w.text + (w.language.isEmpty() ? QString() : QLatin1Char('/') + w.language);
        EXPECT_EQ(words, whole) << cut;
    }
}

// A dictionary as Hunspell answers: a word in small letters also with a capital.
struct Words
{
    QSet<QString> set;
    bool operator()(const QString &w) const
    {
        if (set.contains(w))
            return true;
        QString small = w;
        small[0] = small[0].toLower();
        return w[0].isUpper() && set.contains(small);
    }
};

TEST(Compounds, PartsAsGermanJoinsThem)
{
    const Words words{{QStringLiteral("Dinkel"), QStringLiteral("Vollkorn"), QStringLiteral("Brot"),
                       QStringLiteral("Versicherte"), QStringLiteral("Karte"), QStringLiteral("Schule"),
                       QStringLiteral("Hof"), QStringLiteral("Öffnung"), QStringLiteral("Zeit"),
                       QStringLiteral("Zeiten"), QStringLiteral("dunkel"), QStringLiteral("grün"),
                       QStringLiteral("schnell"), QStringLiteral("Haus"), QStringLiteral("Gesundheit"),
                       QStringLiteral("Check-up"), QStringLiteral("Umsatz"), QStringLiteral("Steuer"),
                       QStringLiteral("Umsatzsteuer"), QStringLiteral("Set"), QStringLiteral("Hoden"),
                       QStringLiteral("Zahlung"), QStringLiteral("fast"), QStringLiteral("Sommer"),
                       QStringLiteral("Dachdecker"), QStringLiteral("Metzger"), QStringLiteral("Elektro-"),
                       QStringLiteral("Installation"), QStringLiteral("Fach"), QStringLiteral("Betrieb")}};
    const struct
    {
        const char *word;
        const char *parts; // empty: not a compound
    } cases[] = {
        {"Dinkelvollkornbrot", "Dinkel vollkorn brot"},
        {"Versichertenkarte", "Versicherte|n karte"},
        {"Schulhof", "Schul hof"},
        {"Öffnungszeiten", "Öffnung|s zeiten"},
        {"dunkelgrün", "dunkel grün"},
        {"Hausgrün", ""},            // the last part of a noun is a noun
        {"Kürbisbrot", ""},          // an unknown part
        {"Öffnungszeitn", ""},       // a typo in the last part
        {"Umsatzssteuer", ""},       // no linking s after z; Umsatzsteuer a slip away
        {"Zahlungsethoden", ""},     // no three-letter part inside a noun
        {"Sommerfast", ""},          // a short end that is a small word
        {"Hofbrot", "Hof brot"},
        {"Brot", ""},                // one part is no compound
        {"dinkelbrot", ""},          // small letters: a noun's end does not fit
    };
    for (const auto &c : cases) {
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(Compounds::parts(word, words).join(u' '), QString::fromUtf8(c.parts)) << c.word;
        EXPECT_EQ(Compounds::splits(word, words), *c.parts != 0) << c.word;
    }
    // Hyphenated, part by part; a run of parts as the dictionary writes it.
    EXPECT_TRUE(Compounds::splits(QStringLiteral("Gesundheits-Check-up"), words));
    EXPECT_TRUE(Compounds::splits(QStringLiteral("Dinkel-Vollkornbrot"), words));
    EXPECT_FALSE(Compounds::splits(QStringLiteral("Gesundheits-Chek-up"), words));
    EXPECT_FALSE(Compounds::splits(QStringLiteral("Haus--Brot"), words));
    // Before a hyphen, a first part as the dictionary gives it there; not at the end.
    EXPECT_TRUE(Compounds::splits(QStringLiteral("Elektro-Installation"), words));
    EXPECT_TRUE(Compounds::splits(QStringLiteral("Elektro-Fachbetrieb"), words));
    EXPECT_FALSE(Compounds::splits(QStringLiteral("Elektro-Instalation"), words));
    EXPECT_FALSE(Compounds::splits(QStringLiteral("Haus-Elektro"), words));
    EXPECT_FALSE(Compounds::splits(QStringLiteral("Elektro"), words));
    // The workshop of a trade: a noun in -er and -ei, itself known or a compound; no adjective's
    // form, no typo of the trade. (Which nouns in -er name a trade it does not know: Sommerei passes.)
    for (const char *word : {"Dachdeckerei", "Metzgereien", "Dachdeckereien", "Hofmetzgerei", "Elektro-Dachdeckerei"})
        EXPECT_TRUE(Compounds::splits(QString::fromUtf8(word), words)) << word;
    for (const char *word : {"Schnellerei", "Dachdekcerei", "Dachdeckerai", "Metzgerie", "dachdeckerei",
                             "Metzgerein"})
        EXPECT_FALSE(Compounds::splits(QString::fromUtf8(word), words)) << word;
    // Suggestions from the parts: the known start kept, the longer mend of the rest first.
    const auto suggest = [](const QString &part) {
        return part == QStringLiteral("Zeitn") ? QStringList{QStringLiteral("Zeit"), QStringLiteral("Zeiten")}
                                                : QStringList{};
    };
    EXPECT_EQ(Compounds::suggest(QStringLiteral("Öffnungszeitn"), words, suggest, 2),
              (QStringList{QStringLiteral("Öffnungszeiten"), QStringLiteral("Öffnungszeit")}));
}

std::unique_ptr<SpellEngine> installedGerman()
{
    const auto files = DictionaryChoice::find(QString(), DictionaryChoice::folder());
    return files ? SpellEngine::open(*files) : nullptr;
}

class GermanPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = installedGerman();
        if (!engine)
            GTEST_SKIP() << "no German dictionary is installed";
    }
    QStringList marked(const QString &page)
    {
        buffer.setText(page);
        marks.setVisibleLines({0, buffer.lineCount() - 1});
        if (engine)
            checker.setDictionary(std::move(engine));
        else
            checker.pageReplaced();
        while (checker.slice(1000, false)) {
        }
        QStringList out;
        for (const MarkRange &r : marks.ranges(MarkPurpose::MisspeltWord))
            out << buffer.textRange(r.start, r.length);
        return out;
    }
    std::unique_ptr<SpellEngine> engine;
    MemoryBuffer buffer;
    MemoryMarks marks{buffer};
    QTemporaryDir dir;
    WordList list{dir.filePath(QStringLiteral("w.txt"))};
    SpellChecker checker{buffer, marks, list};
};

TEST_F(GermanPage, AbbreviationsCompoundsAndSpokenForms)
{
    // Words both Debian dictionaries know, and compounds of them.
    EXPECT_EQ(marked(QStringLiteral("<p>Tel. und Nr. 3, Dr.&nbsp;med. Huber usw. z. B. ca. bzw. Mo bis Fr, "
                                    "Strg+C. So gibt's das, wie geht’s? Dinkelvollkornbrot und Kürbiskernbrötchen, "
                                    "Stilvorlagen, Gesundheits-Check-up. Öffnungszeitn Bäckerie</p>")),
              (QStringList{QStringLiteral("Öffnungszeitn"), QStringLiteral("Bäckerie")}));
    // Without its period an abbreviation that needs one is no word; a sentence's period is no part of a word.
    EXPECT_EQ(marked(QStringLiteral("usw und Haus.")), QStringList{QStringLiteral("usw")});
    // Words of another language than the dictionary's are left alone.
    EXPECT_TRUE(marked(QStringLiteral("<p lang=\"en\">This is the housse.</p>")).isEmpty());
    // A compound's first part before a hyphen, its rest later or in the next word; set apart
    // before a name as firms do, not before a small word nor with a typo.
    EXPECT_EQ(marked(QStringLiteral("<p>Elektro- und Sanitärinstallation, Abfahrts- und Ankunftszeiten, "
                                    "Elektro-Installation vom Elektro-Fachbetrieb Elektro Schneider, "
                                    "Elektro&nbsp;Huber; Elektor Schneider und Elektro und Abfahrts Zeiten.</p>"
                                    "<p>Bäckerei, Metzgerei und Dachdeckerei</p>")),
              (QStringList{QStringLiteral("Elektor"), QStringLiteral("Elektro"), QStringLiteral("Abfahrts")}));
}

TEST_F(GermanPage, TyposOfLongWordsStayMarked)
{
    // Typos of long words a page holds: a letter swapped, left out, doubled or another vowel.
    // Left out: Vollkornbrut, Mehrwertstauer and Einstelllungen, which Hunspell's own compound
    // rules already take, and Weihnactsmarkt, which the LibreOffice dictionary's "Acts" lets through.
    const struct
    {
        const char *typo;
        const char *word; // the word meant
    } cases[] = {
    {"Bundesrgeierung", "Bundesregierung"}, {"Krankenvesicherung", "Krankenversicherung"},
    {"Öffnungsszeiten", "Öffnungszeiten"}, {"Geburtstegsfeier", "Geburtstagsfeier"},
    {"Rechtscrheibung", "Rechtschreibung"}, {"Wohnungsbauesellschaft", "Wohnungsbaugesellschaft"},
    {"Kinderggarten", "Kindergarten"}, {"Sehenswürdegkeiten", "Sehenswürdigkeiten"},
    {"Verantowrtung", "Verantwortung"}, {"Entschudigung", "Entschuldigung"}, {"Arbeitssplatz", "Arbeitsplatz"},
    {"Zahnarztprexis", "Zahnarztpraxis"}, {"Handwerkbsetrieb", "Handwerksbetrieb"},
    {"Stadtvewaltung", "Stadtverwaltung"}, {"Bürgermmeister", "Bürgermeister"},
    {"Veransteltungen", "Veranstaltungen"}, {"Mitgliederevrsammlung", "Mitgliederversammlung"},
    {"Vereisheim", "Vereinsheim"}, {"Jahreshauptvversammlung", "Jahreshauptversammlung"},
    {"Sportvarein", "Sportverein"}, {"Fußballmnanschaft", "Fußballmannschaft"}, {"Schwimbad", "Schwimmbad"},
    {"Bäckeerei", "Bäckerei"}, {"Sonntagsrbötchen", "Sonntagsbrötchen"}, {"Geschenkutschein", "Geschenkgutschein"},
    {"Lieferbeddingungen", "Lieferbedingungen"}, {"Versandkusten", "Versandkosten"}, {"Rücksnedung", "Rücksendung"},
    {"Zahlungsethoden", "Zahlungsmethoden"}, {"Kundensservice", "Kundenservice"},
    {"Datenschutzarklärung", "Datenschutzerklärung"}, {"Imprsesum", "Impressum"},
    {"Geschäfsführer", "Geschäftsführer"}, {"Umsatzssteuer", "Umsatzsteuer"}, {"Handelsragister", "Handelsregister"},
    {"Terminverienbarung", "Terminvereinbarung"}, {"Sprechtunde", "Sprechstunde"}, {"Überweeisung", "Überweisung"},
    {"Krankenkesse", "Krankenkasse"}, {"Versichetrenkarte", "Versichertenkarte"},
    {"Physioterapie", "Physiotherapie"}, {"Heizungssanlage", "Heizungsanlage"},
    {"Sanitärinstellation", "Sanitärinstallation"}, {"Dachdekcerei", "Dachdeckerei"}, {"Fenstrbau", "Fensterbau"},
    {"Malerarrbeiten", "Malerarbeiten"}, {"Elektroinstellation", "Elektroinstallation"},
    {"Kostenvoarnschlag", "Kostenvoranschlag"}, {"Baugenemigung", "Baugenehmigung"},
    {"Bekanntmmachung", "Bekanntmachung"}, {"Gemeindarat", "Gemeinderat"}, {"Abfallklaender", "Abfallkalender"},
    {"Straßenperrung", "Straßensperrung"}, {"Bauarbbeiten", "Bauarbeiten"}, {"Wasserversurgung", "Wasserversorgung"},
    {"Feuewrehr", "Feuerwehr"}, {"Müllafuhr", "Müllabfuhr"}, {"Einwohnerrmeldeamt", "Einwohnermeldeamt"},
    {"Personaleusweis", "Personalausweis"}, {"Führercshein", "Führerschein"}, {"Anmeldeormular", "Anmeldeformular"},
    {"Stellenaangebot", "Stellenangebot"}, {"Bewerbungsonterlagen", "Bewerbungsunterlagen"},
    {"Ausbildugnsplatz", "Ausbildungsplatz"}, {"Frühjahhrsputz", "Frühjahrsputz"}, {"Sommerfast", "Sommerfest"},
    {"Herbstefrien", "Herbstferien"}, {"Winteraison", "Wintersaison"}, {"Übernacchtung", "Übernachtung"},
    {"Ferienwuhnung", "Ferienwohnung"}, {"Frühstücskbuffet", "Frühstücksbuffet"}, {"Schwarwälder", "Schwarzwälder"},
    {"Kirschhtorte", "Kirschtorte"}, {"Apfelstrodel", "Apfelstrudel"}, {"Käsekcuhen", "Käsekuchen"},
    {"Zwiebekuchen", "Zwiebelkuchen"}, {"Mittagsstisch", "Mittagstisch"}, {"Tagesgaricht", "Tagesgericht"},
    {"Speiskearte", "Speisekarte"}, {"Getränekarte", "Getränkekarte"}, {"Reserviierung", "Reservierung"},
    {"Parkmöglechkeiten", "Parkmöglichkeiten"}, {"Erreichabrkeit", "Erreichbarkeit"},
    {"Anfahrtsbechreibung", "Anfahrtsbeschreibung"}, {"Haltesstelle", "Haltestelle"}, {"Fahrredweg", "Fahrradweg"},
    {"Wanderprakplatz", "Wanderparkplatz"}, {"Aussictsturm", "Aussichtsturm"},
    {"Naturschuutzgebiet", "Naturschutzgebiet"}, {"Bibliuthek", "Bibliothek"},
    {"Volkshohcschule", "Volkshochschule"}, {"Musikchule", "Musikschule"}, {"Gesangvverein", "Gesangverein"},
    {"Kirchengameinde", "Kirchengemeinde"}, {"Gottesidenst", "Gottesdienst"},
    {"Seniorennchmittag", "Seniorennachmittag"}, {"Jugendfeeuerwehr", "Jugendfeuerwehr"},
    {"Kinderbatreuung", "Kinderbetreuung"}, {"Hausaufgbaenhilfe", "Hausaufgabenhilfe"},
    {"Nachhilfenterricht", "Nachhilfeunterricht"}, {"Sprachhkurs", "Sprachkurs"}, {"Computarkurs", "Computerkurs"},
    {"Untersüttzung", "Unterstützung"}, {"Verfügarkeit", "Verfügbarkeit"}, {"Lieferrzeit", "Lieferzeit"},
    {"Versandksotenfrei", "Versandkostenfrei"}, {"Rechnunsbetrag", "Rechnungsbetrag"},
    {"Mindestbesstellwert", "Mindestbestellwert"}, {"Kundenkunto", "Kundenkonto"},
    {"Passwortnäderung", "Passwortänderung"}, {"Benutzrkonto", "Benutzerkonto"}, {"Schaltfleche", "Schaltfläche"},
    {"Fehleremldung", "Fehlermeldung"}, {"Zwischeablage", "Zwischenablage"},
    };
    const auto german = installedGerman();
    ASSERT_TRUE(german);
    const Compounds::Lookup knows = [&](const QString &w) { return german->knows(w); };
    checker.setDictionary(std::move(engine));
    for (const auto &c : cases) {
        const QString typo = QString::fromUtf8(c.typo);
        EXPECT_FALSE(checker.isKnown(typo)) << c.typo << " " << Compounds::parts(typo, knows).join(u'+').toStdString();
    }
}

// The corpus of ordinary German web pages (tests/spelling/corpus): every planted typo marked, and
// few of the other words, proper names and foreign words (names.txt) counted apart. Reached: one
// in 2,140 words with the LibreOffice dictionary (the Swabian Flädlesuppe), four with the plain
// one, which lacks Spekulatius, Gauben and App too; the bar keeps each there.
TEST_F(GermanPage, CorpusOfOrdinaryPages)
{
    const QDir corpus(QStringLiteral(QUORTA_SPELLING_CORPUS));
    const auto lines = [&](const QString &name) {
        QFile f(corpus.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList out;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (!line.isEmpty() && !line.startsWith(u'#'))
                out << line;
        return out;
    };
    QHash<QString, QStringList> planted;
    for (const QString &line : lines(QStringLiteral("typos.tsv")))
        planted[line.section(u'\t', 0, 0)] << line.section(u'\t', 1, 1);
    const QStringList names = lines(QStringLiteral("names.txt"));
    const QStringList pages = corpus.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 20);
    qsizetype words = 0;
    QStringList wrong, missed, namesMarked;
    for (const QString &name : pages) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString page = bytes.contains("charset=\"windows-1252\"") ? cp1252::decode(bytes) : QString::fromUtf8(bytes);
        words += qsizetype(WordSplitter::split(page).size());
        const QStringList found = marked(page);
        for (const QString &typo : planted.value(name))
            if (!found.contains(typo))
                missed << name + u':' + typo;
        for (const QString &w : found) {
            if (planted.value(name).contains(w))
                continue;
            (names.contains(w) ? namesMarked : wrong) << name + u':' + w;
        }
    }
    EXPECT_TRUE(missed.isEmpty()) << missed.join(u' ').toStdString();
    const bool libreOffice = DictionaryChoice::find(QString(), DictionaryChoice::folder())->dic.contains(u"_frami");
    EXPECT_LE(wrong.size() * 1000, (libreOffice ? 1 : 2) * words) << words << " words; " << wrong.join(u' ').toStdString();
    std::printf("%lld words, %lld names marked, other words marked: %s\n", (long long)words,
                (long long)namesMarked.size(), qPrintable(wrong.join(u' ')));
    // For the comparison: the same pages without the compound rule.
    checker.setCompounds(false);
    qsizetype without = 0;
    for (const QString &name : pages) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString page = bytes.contains("charset=\"windows-1252\"") ? cp1252::decode(bytes) : QString::fromUtf8(bytes);
        for (const QString &w : marked(page))
            without += !planted.value(name).contains(w) && !names.contains(w);
    }
    std::printf("without the compound rule: %lld other words marked\n", (long long)without);
}

} // namespace
