// The spell check's choices: the dictionary, the word list, how a suggestion is written, and the
// checker over a page in memory with Debian's German dictionary.
#include "spelling/DictionaryChoice.h"
#include "spelling/SpellChecker.h"
#include "spelling/SuggestionWorker.h"
#include "spelling/WordForm.h"
#include "spelling/WordList.h"
#include "spelling/WordSplitter.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quorta;

namespace {

// These tests run the spelling classes against the real files in /usr/share/hunspell and against
// small pages and word lists made in memory or in temporary folders. The checker tests all take
// one path: a page goes into a buffer, a dictionary is handed to the checker, and slices run until
// the marks can be compared as text@start strings. This helper asks for a dictionary with an empty
// language, which leads to de_DE, and gives null when none is found or it cannot be opened.
// Callers therefore test the result before relying on German answers.
std::unique_ptr<SpellEngine> german()
{
    const auto files = DictionaryChoice::find(QString(), QStringLiteral("/usr/share/hunspell"));
    return files ? SpellEngine::open(files->aff, files->dic) : nullptr;
}

TEST(DictionaryChoice, LanguageOfTheHtmlElement)
{
    EXPECT_EQ(DictionaryChoice::pageLanguage(u"<!DOCTYPE html>\n<HTML Lang=\"de-AT\"><head>"), QStringLiteral("de-AT"));
    EXPECT_EQ(DictionaryChoice::pageLanguage(u"<html xml:lang='en-GB'>"), QStringLiteral("en-GB"));
    // Only the html element counts: a lang on a paragraph leaves the page without a language.
    EXPECT_EQ(DictionaryChoice::pageLanguage(u"<html><p lang=\"en\">"), QString());
    // The tag name has to match whole, so a name that merely begins with html is passed over.
    EXPECT_EQ(DictionaryChoice::pageLanguage(u"<htmlx lang=\"en\">"), QString());
    // Read through the tokenizer: an html tag in a comment is none, a quoted '>' ends no tag.
    EXPECT_EQ(DictionaryChoice::pageLanguage(u"<!-- <html lang=en> --><html lang=de>"), QStringLiteral("de"));
    EXPECT_EQ(DictionaryChoice::pageLanguage(u"<html data-x=\"a>b\" lang=en-GB>"), QStringLiteral("en-GB"));
    // Each row pairs a page language with the dictionary it must lead to. Hyphen or underscore and
    // the case of the region make no difference, so de_ch finds de_CH. A region may give way to
    // another of the same language, as en-GB does to en_US, while fr and an empty language end at
    // de_DE.
    const struct
    {
        const char *lang;
        const char *name;
    } cases[] = {{"de-AT", "de_AT"}, {"de_ch", "de_CH"}, {"en", "en_US"}, {"en-US", "en_US"},
                 {"en-GB", "en_US"}, {"fr", "de_DE"},   {"", "de_DE"},    {"de", "de_DE"}};
    for (const auto &c : cases) {
        const auto files = DictionaryChoice::find(QString::fromLatin1(c.lang), QStringLiteral("/usr/share/hunspell"));
        ASSERT_TRUE(files) << c.lang;
        EXPECT_EQ(files->name, QString::fromLatin1(c.name)) << c.lang;
    }
}

TEST(DictionaryChoice, MissingAndDamagedDictionaries)
{
    // Starts empty, so the first search finds nothing. The files added below then make up the
    // whole choice.
    QTemporaryDir dir;
    EXPECT_FALSE(DictionaryChoice::find(QStringLiteral("de-AT"), dir.path()));
    // Only the fallback there: every language takes it.
    QFile::copy(QStringLiteral("/usr/share/hunspell/de_DE.aff"), dir.filePath(QStringLiteral("de_DE.aff")));
    QFile dic(dir.filePath(QStringLiteral("de_DE.dic")));
    ASSERT_TRUE(dic.open(QIODevice::WriteOnly));
    QFile full(QStringLiteral("/usr/share/hunspell/de_DE.dic"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    dic.write(full.read(200000)); // truncated in mid-line
    // The bytes must be on disk before the engine opens the file by its path; until the close some
    // may still sit in QFile's buffer.
    dic.close();
    const auto files = DictionaryChoice::find(QStringLiteral("de-AT"), dir.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->name, QStringLiteral("de_DE"));
    const auto engine = SpellEngine::open(files->aff, files->dic);
    ASSERT_TRUE(engine); // what is there still works
    // The answer is left unchecked, because the cut may have removed the word. The call only has
    // to return on a dictionary that ends in mid-line.
    engine->knows(QStringLiteral("Haus"));
    // Junk and empty files are refused before Hunspell reads them.
    QFile junk(dir.filePath(QStringLiteral("junk.dic")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The length is given because the bytes begin with a NUL, at which a plain C string would end
    // and leave the file empty.
    junk.write(QByteArray("\0\1\2\3", 4));
    junk.close();
    EXPECT_FALSE(SpellEngine::open(files->aff, junk.fileName()));
    EXPECT_FALSE(SpellEngine::open(dir.filePath(QStringLiteral("none.aff")), files->dic));
}

// A suggestion comes back as one change to the page's source, not to the decoded word. Applying it
// must leave tags inside the word in place. A word that already uses references gets its new
// letters as references too: Gr&uuml;se with Grüße becomes Gr&uuml;&szlig;e, whereas the plain
// Strasse receives a plain ß.
TEST(WordForm, SuggestionInTheWordsOwnForm)
{
    const struct
    {
        const char *source;
        const char *suggestion;
        const char *result; // the source afterwards
    } cases[] = {
        {"Strasse", "Straße", "Straße"},
        {"Stra&szlig;e", "Strasse", "Strasse"},
        {"Gr&uuml;se", "Grüße", "Gr&uuml;&szlig;e"},
        {"<b>Haus</b>ttür", "Haustür", "<b>Haus</b>tür"},
        {"<b>Hau</b>stür", "Hausdür", "<b>Hau</b>sdür"},
        {"Tets", "Test", "Test"},
        {"Hau", "Haus", "Haus"},
    };
    for (const auto &c : cases) {
        QString page = QString::fromUtf8(c.source);
        const auto words = WordSplitter::split(page);
        ASSERT_EQ(words.size(), 1u) << c.source;
        const auto change = WordForm::replacement(words[0], page, QString::fromUtf8(c.suggestion));
        ASSERT_TRUE(change) << c.source;
        // The split began at offset 0, so the change's start and length are offsets into this very
        // string.
        page.replace(change->start, change->length, change->text);
        EXPECT_EQ(page, QString::fromUtf8(c.result)) << c.source;
    }
    const auto same = WordSplitter::split(u"Haus");
    // A suggestion equal to the word yields no change at all rather than an empty one.
    EXPECT_FALSE(WordForm::replacement(same[0], u"Haus", QStringLiteral("Haus")));
}

class WordListTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // The sub folder does not exist at first, so a list that saves here has to create it.
    QString path() const { return m_dir.filePath(QStringLiteral("sub/woerterbuch.txt")); }
    // Writes the list file behind the WordList's back, so it must run before the list loads. The
    // file is closed when f goes out of scope, which puts the bytes on disk before the caller goes
    // on.
    void put(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives the raw file content. A file that cannot be opened reads as empty, so a comparison
    // with nonempty bytes also proves that the file exists.
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(WordListTest, RoundTripOwnerOnly)
{
    WordList list(path());
    // A list file that does not exist yet counts as an empty list, not as a damaged one.
    EXPECT_EQ(list.load(), WordList::State::Fine);
    EXPECT_TRUE(list.add(QStringLiteral("Quortaseite")));
    EXPECT_TRUE(list.add(QStringLiteral("Ärgerwort")));
    EXPECT_EQ(bytes(), QStringLiteral("Quortaseite\nÄrgerwort\n").toUtf8());
    // The comparison is exact, so any group or other bit fails it. Qt reports the owner's rights a
    // second time as those of the current user, hence both pairs.
    EXPECT_EQ(QFileInfo(path()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // A second object on the same path can know the words only from the file.
    WordList again(path());
    EXPECT_EQ(again.load(), WordList::State::Fine);
    EXPECT_TRUE(again.contains(QStringLiteral("Ärgerwort")));
    EXPECT_EQ(again.size(), 2);
}

TEST_F(WordListTest, DamagedListsAreNeverOverwritten)
{
    // The first case holds bytes that are not valid UTF-8, the second NUL bytes. Its length of 7
    // counts four letters, two NULs and the newline; without it the array would end after Wort.
    const QByteArray cases[] = {QByteArray("Wort\n\xFF\xFE junk\n"), QByteArray("Wort\0\0\n", 7)};
    for (const QByteArray &junk : cases) {
        put(junk);
        WordList list(path());
        EXPECT_EQ(list.load(), WordList::State::Damaged);
        EXPECT_FALSE(list.note().isEmpty());
        EXPECT_FALSE(list.add(QStringLiteral("Neu")));
        EXPECT_TRUE(list.contains(QStringLiteral("Neu"))); // for this run
        EXPECT_EQ(bytes(), junk);
    }
}

TEST_F(WordListTest, AMillionLines)
{
    QByteArray many;
    // Base 36 keeps the lines short and every one different, from Wort0 to Wortlflr, so the size
    // must equal the number of lines even if duplicates were dropped.
    for (int i = 0; i < 1000000; ++i)
        many += "Wort" + QByteArray::number(i, 36) + '\n';
    put(many);
    WordList list(path());
    EXPECT_EQ(list.load(), WordList::State::Fine);
    EXPECT_EQ(list.size(), 1000000);
}

TEST_F(WordListTest, AListThatCannotBeWrittenSaysSo)
{
    put("Wort\n");
    // Without write permission on the folder no file can be created or renamed in it, while
    // reading the existing list still works.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("sub")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    WordList list(path());
    list.load();
    // Root may write anyway; then the word is simply kept.
    if (!list.add(QStringLiteral("Neu")))
        EXPECT_FALSE(list.note().isEmpty());
    // The permission comes back so that the temporary folder can delete its contents. The checks
    // above are EXPECT, not ASSERT, so that this line is reached even when one fails.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("sub")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class CheckerTest : public ::testing::Test
{
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies can count on an engine.
    void SetUp() override
    {
        engine = german();
        if (!engine)
            GTEST_SKIP() << "hunspell-de-de is not installed";
    }
    // Every line is declared visible and slices run until none reports more work, so the whole
    // page is checked on return. The engine is moved into the checker, so a test can call this
    // once only; a second call would hand over null.
    void load(const QString &page)
    {
        buffer.setText(page);
        marks.setVisibleLines({0, buffer.lineCount() - 1});
        checker.setDictionary(std::move(engine));
        while (checker.slice(1000, false)) {
        }
    }
    // Lists the marked ranges in the page's raw text, one entry per range. A misspelt word that is
    // split by markup therefore appears as several entries.
    QStringList marked() const
    {
        QStringList out;
        for (const MarkRange &r : marks.ranges(MarkPurpose::MisspeltWord))
            out << QStringLiteral("%1@%2").arg(buffer.textRange(r.start, r.length)).arg(r.start);
        return out;
    }
    // The order of these members matters. The marks refer to the buffer, the list's path comes
    // from dir, and the checker refers to buffer, marks and list, so it is built last and
    // destroyed first.
    std::unique_ptr<SpellEngine> engine;
    MemoryBuffer buffer;
    MemoryMarks marks{buffer};
    QTemporaryDir dir;
    WordList list{dir.filePath(QStringLiteral("w.txt"))};
    SpellChecker checker{buffer, marks, list};
};

TEST_F(CheckerTest, MarksUnknownWordsOfTheTextOnly)
{
    load(QStringLiteral("<p class=\"Klasenname\">Das Haus ist schoen.</p>\r\n"
                        "<img alt=\"Ein Bilt\" src=\"x.png\"><b>Haus</b>tuer und Gr&uuml;&szlig;e"));
    // Haustuer is one word to the checker but is marked in two pieces, at 83 and 91, because the
    // closing b tag lies between them. Bilt shows that alt text is checked, while the misspelt
    // class name stays unmarked.
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("schoen@35"), QStringLiteral("Bilt@62"),
                                     QStringLiteral("Haus@83"), QStringLiteral("tuer@91")}));
}

TEST_F(CheckerTest, EditsOffAndOn)
{
    load(QStringLiteral("Ein Fehlr hier"));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Fehlr@4")});
    // Offset 8 lies between the l and the r of Fehlr, which starts at 4, so the inserted e makes
    // it Fehler.
    buffer.setSelStart(8);
    buffer.setSelText(QStringLiteral("e"));
    while (checker.slice(1000, true)) {
    }
    EXPECT_TRUE(marked().isEmpty());
    buffer.setSelStart(0);
    buffer.setSelText(QStringLiteral("Ien "));
    while (checker.slice(1000, true)) {
    }
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Ien@0")});
    // Switching off removes the marks and leaves no work waiting. Switching on again has to check
    // the page anew with the dictionary the checker already holds.
    checker.setEnabled(false);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_FALSE(checker.hasWork());
    checker.setEnabled(true);
    while (checker.slice(1000, false)) {
    }
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Ien@0")});
}

TEST_F(CheckerTest, SuggestionIsOneUndoStepInTheWordsForm)
{
    load(QStringLiteral("<p>Gr&uuml;se aus Wien</p>"));
    // Offset 5 is the ampersand of the reference in the word that starts at 3. A place inside a
    // reference still finds the word, and its text comes back decoded.
    const auto word = checker.markedWordAt(5);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->text, QStringLiteral("Grüse"));
    checker.replace(*word, QStringLiteral("Grüße"));
    EXPECT_EQ(buffer.text(), QStringLiteral("<p>Gr&uuml;&szlig;e aus Wien</p>"));
    EXPECT_EQ(buffer.undoDepth(), 0);
    while (checker.slice(1000, true)) {
    }
    EXPECT_TRUE(marked().isEmpty());
}

TEST_F(CheckerTest, IgnoreAndAddTakeEveryMarkOfTheWord)
{
    load(QStringLiteral("Quorta und Quorta, Blubb"));
    ASSERT_EQ(marked().size(), 3);
    checker.ignore(*checker.markedWordAt(0));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Blubb@19")});
    // Blubb starts at 19, so 20 shows that a place within the word is enough.
    checker.addToList(*checker.markedWordAt(20));
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_TRUE(list.contains(QStringLiteral("Blubb")));
    // Ignored words go with the page, listed ones stay.
    checker.pageReplaced();
    while (checker.slice(1000, false)) {
    }
    // The two Quorta marks return, while Blubb stays known through the list.
    EXPECT_EQ(marked().size(), 2);
}

TEST_F(CheckerTest, ALongLineIsCheckedInPiecesAroundAnEdit)
{
    QString line;
    while (line.size() < 200000)
        line += QStringLiteral("<b>Ein</b> Satz mit Wort. ");
    load(line);
    EXPECT_TRUE(marked().isEmpty());
    // The repeated text is 26 characters long and 3846 repeats end at 99996, so this place falls
    // inside an Ein. The edit leaves E and in on its two sides, and neither may be marked.
    buffer.setSelStart(100000);
    buffer.setSelText(QStringLiteral(" Fehlr "));
    // A single slice with the smallest budget, not a loop: the mark at the edit may not wait for
    // the rest of the long line.
    checker.slice(1, true);
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Fehlr@100001")});
}

// Of a line longer than the screen, only what the text area shows counts as on screen (or, when
// it does not tell, the caret's neighbourhood in steps, so that a caret's move by a few
// characters brings no new work on screen).
TEST_F(CheckerTest, OfALongLineOnlyThePartOnScreenIsChecked)
{
    QString line;
    while (line.size() < 200000)
        line += QStringLiteral("<b>Ein</b> Satz mit Wort. ");
    // The later place is filled first, so that 26 * 4000 still falls between two repeats. The
    // second insertion of seven characters then moves this Fehlr from 104001 to 104008.
    line.insert(26 * 4000, QStringLiteral(" Fehlr "));
    line.insert(26 * 40, QStringLiteral(" Fehlr "));
    buffer.setText(line);
    marks.setVisibleLines({0, 0});
    std::pair<int, int> shown{103900, 104200};
    // The handler reads shown by reference, so a later assignment to it acts as scrolling without
    // a new handler.
    checker.setScreenHandler([&] { return shown; });
    checker.setDictionary(std::move(engine));
    const auto checkScreen = [&] {
        while (checker.hasVisibleWork())
            checker.slice(1000, true);
    };
    checkScreen();
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Fehlr@104008")});
    // The Fehlr at 1041 is still unchecked; work off screen remains even though the visible part
    // is done.
    EXPECT_TRUE(checker.hasWork());
    shown = {0, 2000};
    EXPECT_TRUE(checker.hasVisibleWork());
    checkScreen();
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("Fehlr@1041"), QStringLiteral("Fehlr@104008")}));

    checker.setScreenHandler({});
    // Off and on again drops both marks and makes the whole line unchecked, so that what follows
    // depends on the caret alone.
    checker.setEnabled(false);
    checker.setEnabled(true);
    buffer.setSelStart(100000);
    checkScreen();
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Fehlr@104008")});
    // These carets bring no new visible work after the check around 100000, though they lie up to
    // 10000 characters away. A caret at 150000 does.
    for (const int caret : {99000, 100100, 110000}) {
        buffer.setSelStart(caret);
        EXPECT_FALSE(checker.hasVisibleWork()) << caret;
    }
    buffer.setSelStart(150000);
    EXPECT_TRUE(checker.hasVisibleWork());
}

// A key is checked at once, a burst of edits (a replace-all) only as far as a bounded time
// allows: the rest waits for the slices and comes out the same.
TEST_F(CheckerTest, ABurstOfEditsLeavesTheRestToTheSlices)
{
    load(QStringLiteral("Ein Satz.\r\n").repeated(1000));
    // Forward, so that the marks made so far stay before every later edit.
    for (int line = 0; line < 1000; ++line) {
        buffer.setSelStart(buffer.lineStart(line));
        buffer.setSelText(QStringLiteral("Fehlr "));
    }
    const qsizetype atOnce = marked().size();
    EXPECT_GT(atOnce, 0);
    EXPECT_LT(atOnce, 1000);
    EXPECT_TRUE(checker.hasWork());
    while (checker.slice(1000, true)) {
    }
    const QStringList all = marked();
    ASSERT_EQ(all.size(), 1000);
    EXPECT_EQ(all.front(), QStringLiteral("Fehlr@0"));
    // Each line grew from 11 characters, CR and LF included, to 17, so the last of the 1000 lines
    // starts at 999 * 17 = 16983.
    EXPECT_EQ(all.back(), QStringLiteral("Fehlr@%1").arg(999 * 17));
}

TEST(SuggestionWorker, BoundedWait)
{
    // The worker gets a function that opens the engine, not an engine. It therefore uses one of
    // its own, apart from those this test opens.
    SuggestionWorker worker([](const QString &) { return german(); }, QStringLiteral("de_DE"));
    const auto slow = worker.suggest(QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"), std::chrono::milliseconds(1));
    // An empty result means that the wait ran out, which is different from an answer without
    // suggestions.
    EXPECT_FALSE(slow);
    const auto fast = worker.suggest(QStringLiteral("Strasse"), std::chrono::seconds(20));
    // An answer must come even where no dictionary is installed and the function gives null. Only
    // the content checks below depend on German being there.
    ASSERT_TRUE(fast);
    if (german()) {
        EXPECT_TRUE(fast->contains(QStringLiteral("Straße")));
        EXPECT_LE(fast->size(), SpellEngine::kMostSuggestions);
        for (const QString &s : *fast)
            EXPECT_FALSE(s.startsWith(QLatin1Char('-'))) << qPrintable(s);
    }
}

} // namespace
