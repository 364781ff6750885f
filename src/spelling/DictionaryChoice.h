#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace quorta {

// A Hunspell dictionary's two files.
struct DictionaryFiles
{
    QString name; // e.g. de_DE
    QString aff;
    QString dic;
};

// Which dictionary a page is checked with: the language its html element names, when that
// dictionary is installed; German (de_DE) otherwise.
class DictionaryChoice
{
public:
    static inline const QString kFallback = QStringLiteral("de_DE");

    // The lang (or xml:lang) of the page's html element; empty when it names none.
    static QString pageLanguage(QStringView pageStart);
    // The dictionary that suits a language tag, installed or not.
    static QString nameFor(const QString &language);
    // Where Debian's dictionaries are, or $QUORTA_HUNSPELL_DIR when set.
    static QString folder();
    // The files to use for the language: its own, else the fallback's; none when neither is there.
    static std::optional<DictionaryFiles> find(const QString &language, const QString &folder);
};

} // namespace quorta
