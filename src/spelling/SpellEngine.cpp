#include "spelling/SpellEngine.h"

#include <QFile>
#include <QFileInfo>

#include <hunspell/hunspell.hxx>

namespace quorta {
namespace {

// Hunspell trusts its files; these are the checks that keep a damaged one from reaching it.
bool looksLikeDictionary(const QString &aff, const QString &dic)
{
    QFile a(aff), d(dic);
    if (!a.open(QIODevice::ReadOnly) || !d.open(QIODevice::ReadOnly))
        return false;
    if (a.size() == 0 || d.size() == 0)
        return false;
    const QByteArray count = d.readLine(64).trimmed();
    bool ok = false;
    const long words = count.toLong(&ok);
    if (!ok || words <= 0)
        return false;
    const QByteArray head = a.read(1 << 16);
    return !head.contains('\0') && !d.peek(1 << 16).contains('\0');
}

} // namespace

SpellEngine::SpellEngine(std::unique_ptr<Hunspell> hunspell, bool utf8) : m_hunspell(std::move(hunspell)), m_utf8(utf8) {}

SpellEngine::~SpellEngine() = default;

std::unique_ptr<SpellEngine> SpellEngine::open(const QString &aff, const QString &dic, const QStringList &extraDics)
{
    if (!looksLikeDictionary(aff, dic))
        return nullptr;
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // A damaged extra list is left out; the dictionary works without it.
    for (const QString &extra : extraDics)
        if (looksLikeDictionary(aff, extra))
            hunspell->add_dic(QFile::encodeName(extra).constData());
    const QString encoding = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
    const bool utf8 = encoding == QLatin1String("UTF-8");
    return std::unique_ptr<SpellEngine>(new SpellEngine(std::move(hunspell), utf8));
}

std::string SpellEngine::encoded(const QString &word, bool *ok) const
{
    *ok = true;
    if (m_utf8)
        return word.toStdString();
    // The older dictionaries are in ISO 8859-1; a word it cannot hold is not in them.
    for (QChar c : word)
        *ok = *ok && c.unicode() < 256;
    return word.toLatin1().toStdString();
}

bool SpellEngine::knows(const QString &word) const
{
    bool ok = false;
    const std::string w = encoded(word, &ok);
    return ok && m_hunspell->spell(w);
}

QStringList SpellEngine::suggest(const QString &word, int most) const
{
    bool ok = false;
    const std::string w = encoded(word, &ok);
    QStringList out;
    if (!ok)
        return out;
    for (const std::string &s : m_hunspell->suggest(w)) {
        if (out.size() >= most)
            break;
        const QString text = m_utf8 ? QString::fromStdString(s) : QString::fromLatin1(s.data(), qsizetype(s.size()));
        // Hunspell offers parts of compounds too ("-trasse"): no word to write in their place.
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('-')) && !text.endsWith(QLatin1Char('-'))
            && !out.contains(text))
            out << text;
    }
    return out;
}

} // namespace quorta
