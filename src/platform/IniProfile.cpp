#include "IniProfile.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace quorta {

namespace {

QString cut(const QString &value, int bufferSize)
{
    qsizetype length = qMax(0, bufferSize - 1);
    if (value.size() <= length)
        return value;
    // Half a surrogate pair would be written back as a broken character.
    if (length > 0 && value.at(length - 1).isHighSurrogate())
        --length;
    return value.left(length);
}

// QSettings opens whatever has the name: a FIFO blocks the program until some writer comes, and
// a write renames a new file over the link's target, so a link to a device would replace the
// device. Only a regular file, or none yet, is a profile; anything else is unreadable and stays.
bool isProfileFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

} // namespace

IniProfile::IniProfile() : IniProfile(defaultPath()) {}

IniProfile::IniProfile(const QString &filePath) : m_filePath(filePath) {}

QString IniProfile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1String("/quorta.ini");
}

QString IniProfile::read(const QString &section, const QString &key, const QString &defaultValue,
                         int bufferSize) const
{
    if (!isProfileFile(m_filePath))
        return cut(defaultValue, bufferSize);
    // A fresh QSettings per call: the file is read as it is now, whoever wrote it last.
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant stored = settings.value(section + QLatin1Char('/') + key);
    QString value = defaultValue;
    if (stored.typeId() == QMetaType::QStringList)
        // An unquoted comma in a hand-edited file splits the value; it was one path.
        value = stored.toStringList().join(QLatin1Char(','));
    else if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray)
        value = stored.toString();
    return cut(value, bufferSize);
}

void IniProfile::write(const QString &section, const QString &key, const QString &value)
{
    if (!isProfileFile(m_filePath))
        return;
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    settings.sync();
}

} // namespace quorta
