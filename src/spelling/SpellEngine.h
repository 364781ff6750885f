#pragma once

#include "spelling/DictionaryChoice.h"

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace quorta {

// One Hunspell dictionary. Used from one thread only: the one that calls it after opening.
class SpellEngine
{
public:
    // Nothing when the files are missing, unreadable or plainly not a dictionary.
    static std::unique_ptr<SpellEngine> open(const QString &aff, const QString &dic, const QStringList &extraDics = {});
    static std::unique_ptr<SpellEngine> open(const DictionaryFiles &files)
    {
        return open(files.aff, files.dic, files.extraDics);
    }
    ~SpellEngine();
    SpellEngine(const SpellEngine &) = delete;
    SpellEngine &operator=(const SpellEngine &) = delete;

    bool knows(const QString &word) const;
    QStringList suggest(const QString &word, int most) const;

    static constexpr int kMostSuggestions = 6;

private:
    SpellEngine(std::unique_ptr<Hunspell> hunspell, bool utf8);
    std::string encoded(const QString &word, bool *ok) const;

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8;
};

} // namespace quorta
