/*
 * Leads from a page's markup to the dictionary files for its language. pageLanguage() reads the
 * language tag, namesFor() turns it into dictionary names in order of preference, and files()
 * looks for each name's pair of files on disk. findOwn() joins the last two steps and stays within
 * the language, while find() adds the fallback dictionary.
 */
#include "spelling/DictionaryChoice.h"

#include "html/Tokenizer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorta {

// Only the first complete html start tag counts. If it names no language, the result is empty and
// the rest of the text is not read.
QString DictionaryChoice::pageLanguage(QStringView pageStart)
{
    html::Tokenizer tokenizer(pageStart);
    html::Token t;
    while (tokenizer.next(t)) {
        if (t.kind != html::TokenKind::StartTag || !t.complete
            || tokenizer.view(t.nameStart, t.nameEnd).compare(u"html", Qt::CaseInsensitive) != 0)
            continue;
        // lang, or xml:lang: the first that names a language.
        for (const html::Attribute &a : tokenizer.attributes()) {
            const QStringView name = tokenizer.view(a.nameStart, a.nameEnd);
            if (a.valueStart < 0
                || !(name.compare(u"lang", Qt::CaseInsensitive) == 0 || name.endsWith(u":lang", Qt::CaseInsensitive)))
                continue;
            const QStringView value = tokenizer.view(a.valueStart, a.valueEnd);
            qsizetype n = 0;
            const auto isTagChar = [](char16_t c) {
                return (c >= '0' && c <= '9') || c == '_' || c == '-' || html::Tokenizer::isAsciiLetter(c);
            };
            // Takes the leading run of tag characters, at most 35: "de-DE; x" gives "de-DE". If
            // nothing is left, as with an empty lang, the next attribute gets its turn.
            while (n < value.size() && n < 35 && isTagChar(value[n].unicode()))
                ++n;
            if (n > 0)
                return value.first(n).toString();
        }
        return {};
    }
    return {};
}

// "de_at" gives de_AT, de_DE; "en-GB" gives en_GB, en_US; "fr" gives fr_FR. An empty language
// gives the fallback, an unusable one no name at all.
QStringList DictionaryChoice::namesFor(const QString &language)
{
    const QString tag = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString primary = tag.section(QLatin1Char('-'), 0, 0);
    const QString region = tag.section(QLatin1Char('-'), 1, 1);
    QStringList out;
    if (primary.isEmpty())
        return {kFallback};
    const auto isLetters = [](const QString &s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    };
    // The name becomes part of a path and of a wildcard pattern, so only two or three letters a to
    // z go on.
    if (primary.size() < 2 || primary.size() > 3 || !isLetters(primary))
        return out;
    if (region.size() == 2 && isLetters(region))
        out << primary + QLatin1Char('_') + region.toUpper();
    // The usual one of the language: the American for English, else the country of its name.
    const QString usual = primary == QLatin1String("en") ? QStringLiteral("en_US") : primary + QLatin1Char('_') + primary.toUpper();
    if (!out.contains(usual))
        out << usual;
    return out;
}

// Compares the primary part only: "de-AT" fits de_DE. The underscore must follow directly, so "de"
// does not fit a name starting with "den_". An empty language fits every name.
bool DictionaryChoice::sameLanguage(QStringView language, const QString &name)
{
    if (language.isEmpty())
        return true;
    qsizetype n = 0;
    while (n < language.size() && language[n] != u'-' && language[n] != u'_')
        ++n;
    const QStringView primary = language.first(n);
    return !primary.isEmpty() && name.size() > n && name[n] == u'_'
           && QStringView(name).first(n).compare(primary, Qt::CaseInsensitive) == 0;
}

QString DictionaryChoice::folder()
{
    const QString set = qEnvironmentVariable("QUORTA_HUNSPELL_DIR");
    return set.isEmpty() ? QStringLiteral("/usr/share/hunspell") : set;
}

std::optional<DictionaryFiles> DictionaryChoice::files(const QString &name, const QString &folder)
{
    const auto path = [&](const QString &file) { return folder + QLatin1Char('/') + file; };
    // The _frami pair is preferred to the plain one, and a pair with one file missing is passed
    // over. The result carries the plain name in either case.
    for (const QString &base : {name + QStringLiteral("_frami"), name}) {
        DictionaryFiles f{name, path(base + QStringLiteral(".aff")), path(base + QStringLiteral(".dic")), {}};
        if (!QFileInfo(f.aff).isFile() || !QFileInfo(f.dic).isFile())
            continue;
        const QString medical = path(QStringLiteral("de_med.dic"));
        if (name.startsWith(QLatin1String("de_")) && QFileInfo(medical).isFile())
            f.extraDics << medical;
        return f;
    }
    return std::nullopt;
}

std::optional<DictionaryFiles> DictionaryChoice::findOwn(const QString &language, const QString &folder)
{
    QStringList names = namesFor(language);
    if (names.isEmpty())
        return std::nullopt;
    // British pages take the American dictionary rather than none, and any language another of
    // its regions (fr_CA for fr) rather than none.
    const QString primary = names.front().section(QLatin1Char('_'), 0, 0);
    if (primary == QLatin1String("en") && !names.contains(QStringLiteral("en_GB")))
        names << QStringLiteral("en_GB");
    for (const QString &name : std::as_const(names))
        if (auto f = files(name, folder))
            return f;
    // The pattern takes exactly two characters after the underscore. Sorting by name makes the
    // choice the same each time where several regions are installed.
    const QStringList others =
        QDir(folder).entryList({primary + QStringLiteral("_??.aff")}, QDir::Files, QDir::Name);
    // chopped(4) takes off ".aff"; files() then still asks for the matching .dic.
    for (const QString &aff : others)
        if (auto f = files(aff.chopped(4), folder))
            return f;
    return std::nullopt;
}

std::optional<DictionaryFiles> DictionaryChoice::find(const QString &language, const QString &folder)
{
    if (auto own = findOwn(language, folder))
        return own;
    // Nothing is returned only when the fallback's files are missing too. To learn whether the
    // language has a dictionary of its own, ask findOwn().
    return files(kFallback, folder);
}

} // namespace quorta
