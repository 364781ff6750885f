/*
 * Checks that a switch kept as text in an ini file reads back as a bool, with the caller's default
 * standing in while its key is absent. The table test puts raw bytes into a file in a temporary
 * directory and reads them through a new IniProfile. The other test writes through ProfileSwitch,
 * then looks at the stored text and at what a second IniProfile on the same path sees.
 */
#include "platform/IniProfile.h"
#include "platform/ProfileSwitch.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace quorta;

namespace {

struct SwitchCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *label;
    std::optional<QByteArray> file; // nullopt: there is no profile yet
    bool onByDefault;
    bool on;
};

class SwitchTable : public ::testing::TestWithParam<SwitchCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("quorta.ini")); }

    QTemporaryDir m_dir;
};

TEST_P(SwitchTable, ReadsTheStoredValueOrTheDefault)
{
    const SwitchCase &c = GetParam();
    if (c.file) {
        // Closed at the end of this block, so the bytes are written out before the profile is
        // built.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*c.file);
    }
    const IniProfile profile(path());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((ProfileSwitch{QStringLiteral("Editor"), QStringLiteral("TagsAutoClose"), c.onByDefault}.read(profile)),
              c.on);
}

// Zero and One each have the opposite default, so a read that ignored the file would fail them.
INSTANTIATE_TEST_SUITE_P(
    Profiles, SwitchTable,
    ::testing::Values(SwitchCase{"NoFileOn", std::nullopt, true, true},
                      SwitchCase{"NoFileOff", std::nullopt, false, false},
                      SwitchCase{"OtherKeyOnly", QByteArray("[Editor]\nTagsAutoCloseX=0\n"), true, true},
                      SwitchCase{"OtherSection", QByteArray("[Quorta]\nTagsAutoClose=0\n"), true, true},
                      SwitchCase{"Zero", QByteArray("[Editor]\nTagsAutoClose=0\n"), true, false},
                      SwitchCase{"One", QByteArray("[Editor]\nTagsAutoClose=1\n"), false, true},
                      // Only "0" is off: anything else a hand-edited profile holds counts as on.
                      SwitchCase{"ZeroAndMore", QByteArray("[Editor]\nTagsAutoClose=00\n"), true, true},
                      SwitchCase{"Word", QByteArray("[Editor]\nTagsAutoClose=aus\n"), false, true},
                      SwitchCase{"Empty", QByteArray("[Editor]\nTagsAutoClose=\n"), false, true}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.label); });

TEST(ProfileSwitch, WritesOneOrZeroUnderItsSectionAndKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("quorta.ini"));
    IniProfile profile(path);
    const ProfileSwitch spelling{QStringLiteral("Rechtschreibung"), QStringLiteral("Pruefen"), true};

    spelling.write(profile, false);
    EXPECT_EQ(profile.read(QStringLiteral("Rechtschreibung"), QStringLiteral("Pruefen"), {}, 8), QStringLiteral("0"));
    // The default is true, so false here must come from the stored 0.
    EXPECT_FALSE(spelling.read(IniProfile(path)));
    spelling.write(profile, true);
    EXPECT_EQ(profile.read(QStringLiteral("Rechtschreibung"), QStringLiteral("Pruefen"), {}, 8), QStringLiteral("1"));
    EXPECT_TRUE(spelling.read(IniProfile(path)));
}

} // namespace
