#include "spelling/DictionaryChoice.h"

#include "html/Tokenizer.h"

#include <QFileInfo>

namespace quorta {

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
            while (n < value.size() && n < 35 && isTagChar(value[n].unicode()))
                ++n;
            if (n > 0)
                return value.first(n).toString();
        }
        return {};
    }
    return {};
}

QString DictionaryChoice::nameFor(const QString &language)
{
    const QString tag = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (tag.startsWith(QLatin1String("de-at")))
        return QStringLiteral("de_AT");
    if (tag.startsWith(QLatin1String("de-ch")))
        return QStringLiteral("de_CH");
    if (tag.startsWith(QLatin1String("en-gb")))
        return QStringLiteral("en_GB");
    if (tag == QLatin1String("en") || tag.startsWith(QLatin1String("en-")))
        return QStringLiteral("en_US");
    return kFallback;
}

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

std::optional<DictionaryFiles> DictionaryChoice::find(const QString &language, const QString &folder)
{
    const auto path = [&](const QString &file) { return folder + QLatin1Char('/') + file; };
    const auto files = [&](const QString &name) -> std::optional<DictionaryFiles> {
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
    };
    QString name = nameFor(language);
    // British pages take the American dictionary rather than the German one.
    if (name == QLatin1String("en_GB") && !files(name))
        name = QStringLiteral("en_US");
    if (auto own = files(name))
        return own;
    return files(kFallback);
}

} // namespace quorta
