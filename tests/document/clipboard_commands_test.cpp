/*
 * Runs cut, copy and paste on a MemoryBuffer and a fake clipboard, one table row per situation,
 * and compares what the command leaves behind: text, selection, clipboard, change notifications
 * and focus. The first half of a row sets the starting state and the second half gives the state
 * afterwards; a single test body reads both. The write counter catches a clipboard write that
 * happens to store the same text again.
 */
#include "document/ClipboardCommands.h"
#include "text/MemoryBuffer.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace quorta;

namespace {

// The clipboard as a plain string, counting writes so that "unchanged" means untouched.
class FakeClipboard final : public Clipboard
{
public:
    QString text() const override { return m_text; }
    void setText(const QString &text) override
    {
        m_text = text;
        ++writes;
    }

    // Public so that a test can put in the starting text without raising the write count.
    QString m_text;
    int writes = 0;
};

enum class Command { Cut, Copy, Paste };

struct ClipboardCase
{
    const char *name;
    Command command;
    bool visible;
    const char *text;
    // Positions count UTF-16 units of the converted QString, not bytes of the UTF-8 literal:
    // "Grüße\r\nneu" is 5 + 2 + 3 = 10 units, so pasting it at 3 leaves the caret at 13.
    int selStart;
    int selLength;
    const char *clipboard;
    // Afterwards:
    const char *wantText;
    int wantSelStart;
    int wantSelLength;
    const char *wantClipboard;
    int wantChanges;
    bool wantFocus;
};

void PrintTo(const ClipboardCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClipboardCommandsTest : public ::testing::TestWithParam<ClipboardCase>
{
};

TEST_P(ClipboardCommandsTest, TextSelectionClipboardAndFocus)
{
    const ClipboardCase &c = GetParam();
    MemoryBuffer buffer;
    buffer.setVisible(c.visible);
    buffer.setText(QString::fromUtf8(c.text));
    ASSERT_TRUE(buffer.setSelStart(c.selStart));
    ASSERT_TRUE(buffer.setSelLength(c.selLength));
    int changes = 0;
    // Attached only after the setup, so that the setText() above is not counted as a change made
    // by the command.
    buffer.setChangeHandler([&changes] { ++changes; });
    FakeClipboard clipboard;
    clipboard.m_text = QString::fromUtf8(c.clipboard);
    ClipboardCommands commands(buffer, clipboard);

    switch (c.command) {
    case Command::Cut: commands.cut(); break;
    case Command::Copy: commands.copy(); break;
    case Command::Paste: commands.paste(); break;
    }

    EXPECT_EQ(buffer.text(), QString::fromUtf8(c.wantText));
    EXPECT_EQ(buffer.selStart(), c.wantSelStart);
    EXPECT_EQ(buffer.selLength(), c.wantSelLength);
    EXPECT_EQ(clipboard.text(), QString::fromUtf8(c.wantClipboard));
    EXPECT_EQ(changes, c.wantChanges);
    // Focus tells a command that ran from one that declined: pasting nothing at a bare caret
    // changes no text yet takes the focus, while a paste into a hidden buffer does not.
    EXPECT_EQ(buffer.hasFocus(), c.wantFocus);
    // Paste only reads the clipboard; cut and copy without a selection leave it untouched.
    const bool writes = c.command != Command::Paste && c.selLength > 0;
    EXPECT_EQ(clipboard.writes, writes ? 1 : 0);
}

// The row names become part of the test names, so they must be unique and hold only letters and
// digits. In CutAcrossLineBreak, 5 units from position 2 cover "ns", CR, LF and "z", so "ei" and
// "wei" meet.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardCommandsTest,
    ::testing::Values(
        ClipboardCase{"CutNothingSelected", Command::Cut, true, "<p>abc</p>", 4, 0, "old",
                      "<p>abc</p>", 4, 0, "old", 0, false},
        ClipboardCase{"CopyNothingSelected", Command::Copy, true, "<p>abc</p>", 4, 0, "old",
                      "<p>abc</p>", 4, 0, "old", 0, false},
        ClipboardCase{"CutLeavesCaretWhereSelectionBegan", Command::Cut, true, "<p>abc</p>", 3, 3, "old",
                      "<p></p>", 3, 0, "abc", 1, true},
        ClipboardCase{"CutAcrossLineBreak", Command::Cut, true, "eins\r\nzwei", 2, 5, "",
                      "eiwei", 2, 0, "ns\r\nz", 1, true},
        ClipboardCase{"CopyKeepsTextAndSelection", Command::Copy, true, "<p>abc</p>", 3, 3, "old",
                      "<p>abc</p>", 3, 3, "abc", 0, true},
        ClipboardCase{"PasteAtCaret", Command::Paste, true, "<p></p>", 3, 0, "Grüße\r\nneu",
                      "<p>Grüße\r\nneu</p>", 13, 0, "Grüße\r\nneu", 1, true},
        ClipboardCase{"PasteReplacesSelection", Command::Paste, true, "<p>abc</p>", 3, 3, "xy",
                      "<p>xy</p>", 5, 0, "xy", 1, true},
        ClipboardCase{"PasteEmptyClipboardDeletesSelection", Command::Paste, true, "<p>abc</p>", 3, 3, "",
                      "<p></p>", 3, 0, "", 1, true},
        ClipboardCase{"PasteEmptyClipboardNothingSelected", Command::Paste, true, "<p>abc</p>", 4, 0, "",
                      "<p>abc</p>", 4, 0, "", 0, true},
        ClipboardCase{"PasteWhileHiddenLeavesContent", Command::Paste, false, "", 0, 0, "xy",
                      "", 0, 0, "xy", 0, false},
        ClipboardCase{"PasteWhileHiddenKeepsSelection", Command::Paste, false, "<b></b>", 3, 2, "xy",
                      "<b></b>", 3, 2, "xy", 0, false}),
    [](const ::testing::TestParamInfo<ClipboardCase> &info) { return std::string(info.param.name); });

} // namespace
