#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace quorta {

// A Hunspell dictionary's two files, and word lists that go with it.
struct DictionaryFiles
{
    QString name; // e.g. de_DE
    QString aff;
    QString dic;
    // More words over the same affixes: the medical terms for German.
    QStringList extraDics;
};

// Which dictionary a page is checked with: the language its html element names, when that
// dictionary is installed; German (de_DE) otherwise.
class DictionaryChoice
{
public:
    static inline const QString kFallback = QStringLiteral("de_DE");

    // The lang (or xml:lang) of the page's html element; empty when it names none.
    static QString pageLanguage(QStringView pageStart);
    // The dictionaries that suit a language tag, best first, installed or not: its region's, then
    // the language's usual one (de_DE, en_US, fr_FR).
    static QStringList namesFor(const QString &language);
    // Whether words in that language tag are read with the dictionary of that name: the same
    // language, its region aside. An empty tag is the page's own.
    static bool sameLanguage(QStringView language, const QString &name);
    // Where Debian's dictionaries are, or $QUORTA_HUNSPELL_DIR when set.
    static QString folder();
    // The files to use for the language: its own, else the fallback's; none when neither is there.
    // Of one language, the LibreOffice dictionary (name_frami, more words and compounds) before
    // the plain one; German takes de_med.dic beside it as well.
    static std::optional<DictionaryFiles> find(const QString &language, const QString &folder);
    // The language's own files, without the fallback: any installed one of the language after
    // those namesFor() names; none when the language has none there.
    static std::optional<DictionaryFiles> findOwn(const QString &language, const QString &folder);
    // The files of a dictionary by its name, as find() gave it.
    static std::optional<DictionaryFiles> files(const QString &name, const QString &folder);
};

} // namespace quorta
