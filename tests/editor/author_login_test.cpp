// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/author_login.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "chord_test_fakes.h"

namespace quillane::editor {
namespace {

// Expected text of the box AcceptLogin shows when the store has no reference file yet. It is
// compared character for character, so any change to the shown message must be made here too.
const QString kMissingReference = QStringLiteral("パスワードの照合が出来ませんでした。");
const QString kWrongPassword =
    QStringLiteral("ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !");

// Each test gets its own temporary directory, so every store starts with no reference file.
class AuthorLoginTest : public ::testing::Test {
protected:
    // Stops the test at once if the temporary directory could not be created, since every store
    // path depends on it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Builds a store over a "config" path inside the temporary directory, using the interactive
    // hash limits.
    AuthorPasswordStore Store() const {
        return AuthorPasswordStore(m_dir.path() + "/config", PasswordHashLimits::Interactive());
    }
    QTemporaryDir m_dir;
};

TEST_F(AuthorLoginTest, RightWrongAndMissingReference) {
    const AuthorPasswordStore store = Store();
    {
        testing::FakePrompter prompter;
        EXPECT_FALSE(AcceptLogin(store, "secret", prompter));
        ASSERT_EQ(prompter.boxes.size(), 1U);
        EXPECT_EQ(prompter.boxes[0].text, kMissingReference);
    }
    ASSERT_EQ(store.SetPassword("Secret-1"), AuthorPasswordStore::SetResult::Ok);
    {
        testing::FakePrompter prompter;
        EXPECT_TRUE(AcceptLogin(store, "Secret-1", prompter));
        EXPECT_TRUE(prompter.boxes.empty());
    }
    // A case change, a truncation, an extra character and the empty string must each be refused.
    // Each refusal shows one box carrying the login title and the wrong-password text.
    for (const char* wrong : {"secret-1", "Secret-", "Secret-11", ""}) {
        testing::FakePrompter prompter;
        EXPECT_FALSE(AcceptLogin(store, wrong, prompter)) << wrong;
        ASSERT_EQ(prompter.boxes.size(), 1U);
        EXPECT_EQ(prompter.boxes[0].text, kWrongPassword);
        EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("ﾛｸﾞｵﾝ"));
    }
}

// The file holds an Argon2id hash, never the password, and only its owner may read it.
TEST_F(AuthorLoginTest, ReferenceHoldsAHashOnly) {
    const AuthorPasswordStore store = Store();
    ASSERT_EQ(store.SetPassword("plain-text-pw"), AuthorPasswordStore::SetResult::Ok);
    QFile file(store.ReferencePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("$argon2id$"));
    EXPECT_FALSE(content.contains("plain-text-pw"));
    // Masks the group-read and other-read bits; an empty Permissions value means neither bit is
    // set.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // An empty password is refused, and the existing reference must survive it, which the Verify
    // below checks.
    EXPECT_EQ(store.SetPassword(""), AuthorPasswordStore::SetResult::EmptyPassword);
    EXPECT_EQ(store.Verify("plain-text-pw"), AuthorPasswordStore::VerifyResult::Match);
}

TEST_F(AuthorLoginTest, ForeignOrDamagedReferenceCannotBeVerified) {
    const AuthorPasswordStore store = Store();
    ASSERT_EQ(store.SetPassword("x"), AuthorPasswordStore::SetResult::Ok);
    // The file is overwritten in turn with a non-hash line, nothing, 300 dollar signs, and a hash
    // prefix without parameters or digest. Verify may return any result except Match.
    for (const QByteArray& content :
         {QByteArray("x\n"), QByteArray(), QByteArray(300, '$'), QByteArray("$argon2id$v=19$")}) {
        QFile file(store.ReferencePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        const auto r = store.Verify("x");
        EXPECT_NE(r, AuthorPasswordStore::VerifyResult::Match) << content.constData();
    }
}

TEST_F(AuthorLoginTest, SetFromInputAsksTwiceAndNeverEchoesThePassword) {
    const AuthorPasswordStore store = Store();
    // Feeds input through a temporary FILE, runs the interactive setter, then reads back
    // everything it wrote so the test can check what was shown.
    auto run = [&](const char* input, int* code) {
        std::FILE* in = std::tmpfile();
        std::FILE* out = std::tmpfile();
        std::fputs(input, in);
        std::rewind(in);
        *code = SetAuthorPasswordInteractively(store, in, out);
        std::rewind(out);
        QByteArray text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
            text += buffer;
        }
        std::fclose(in);
        std::fclose(out);
        return text;
    };
    int code = -1;
    // The two entries differ: the call must fail, nothing is stored, and Verify still reports
    // NoReference.
    QByteArray shown = run("hunter2\nhunter3\n", &code);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(shown.contains("hunter"));
    EXPECT_EQ(store.Verify("hunter2"), AuthorPasswordStore::VerifyResult::NoReference);

    // With CRLF line ends the pair matches and is stored without the carriage returns, so
    // Verify("hunter2") succeeds.
    shown = run("hunter2\r\nhunter2\r\n", &code);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(shown.contains("hunter"));
    EXPECT_EQ(store.Verify("hunter2"), AuthorPasswordStore::VerifyResult::Match);
}

}  // namespace
}  // namespace quillane::editor
