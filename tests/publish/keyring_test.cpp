// The keyring through QtKeychain against a gnome-keyring-daemon of the test's own
// (keyring_session.sh): a password kept by one run is read by the next, and without a keyring
// the window is told why. The secret comes in QUORTA_TEST_PASSWORD.
#include "platform/qt/QtKeyring.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("sftp://quortatest@127.0.0.1:22");

TEST(Keyring, KeepsThePassword)
{
    if (qEnvironmentVariable("QUORTA_KEYRING_STEP") != QLatin1String("write"))
        GTEST_SKIP();
    quorta::QtKeyring keyring;
    QString why;
    ASSERT_TRUE(keyring.available(why)) << why.toStdString();
    EXPECT_TRUE(keyring.write(kKey, qEnvironmentVariable("QUORTA_TEST_PASSWORD")));
}

TEST(Keyring, TheNextStartReadsItWithoutAsking)
{
    if (qEnvironmentVariable("QUORTA_KEYRING_STEP") != QLatin1String("read"))
        GTEST_SKIP();
    quorta::QtKeyring keyring;
    const std::optional<QString> kept = keyring.read(kKey);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(*kept == qEnvironmentVariable("QUORTA_TEST_PASSWORD")); // not printed when it fails
    keyring.remove(kKey);
    EXPECT_FALSE(keyring.read(kKey).has_value());
}

TEST(Keyring, WithoutAKeyringSaysWhy)
{
    if (qEnvironmentVariable("QUORTA_KEYRING_STEP") != QLatin1String("none"))
        GTEST_SKIP();
    quorta::QtKeyring keyring;
    QString why;
    EXPECT_FALSE(keyring.available(why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("Kein Schlüsselbund gefunden"))) << why.toStdString();
    EXPECT_FALSE(keyring.read(kKey).has_value());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
