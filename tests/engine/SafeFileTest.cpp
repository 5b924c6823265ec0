/*
 * Exercises capped reading and replace-in-one-step writing on real files in a temporary directory
 * made afresh for each test. Reads are judged by status, text and error message; writes are judged
 * by reading the target back and looking at what lies around it. The last test forks a writer,
 * kills it mid-work and looks at what the target then holds, so these tests need a POSIX system
 * with mkfifo, fork and signals.
 */
#include "engine/SafeFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tritile-safefile-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer, and dir can be taken from it only afterwards.
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File(const std::string& name) const { return dir + "/" + name; }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::string dir;
};

TEST_F(SafeFileTest, ReadsPlainFilesWithinTheCapAndRefusesEverythingElse) {
    Write(File("small"), "abc");
    // One byte over the cap of 100 used in the loop below. The same file is read again at the end
    // with a cap of 101, which shows that a file exactly as long as the cap is still accepted.
    Write(File("big"), std::string(101, 'x'));
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0644), 0);
    fs::create_symlink(File("small"), File("link"));
    struct Case {
        std::string path;
        engine::ReadStatus status;
    } cases[] = {
        {File("small"), engine::ReadStatus::Ok},     {File("link"), engine::ReadStatus::Ok},
        {File("big"), engine::ReadStatus::TooLarge}, {File("fifo"), engine::ReadStatus::NotAFile},
        {"/dev/zero", engine::ReadStatus::NotAFile}, {dir, engine::ReadStatus::NotAFile},
        {File("none"), engine::ReadStatus::Missing},
    };
    for (const Case& c : cases) {
        engine::FileText got = engine::ReadFileCapped(c.path, 100);
        EXPECT_EQ(got.status, c.status) << c.path << ": " << got.error;
        if (c.status == engine::ReadStatus::Ok) {
            EXPECT_EQ(got.text, "abc");
        } else if (c.status != engine::ReadStatus::Missing) {
            EXPECT_NE(got.error.find(c.path), std::string::npos) << got.error;
        }
    }
    EXPECT_EQ(engine::ReadFileCapped(File("big"), 101).text.size(), 101u);
}

TEST_F(SafeFileTest, ReplacingNeverWritesThroughAPlantedLink) {
    const std::string outside = File("outside.txt");
    Write(outside, "precious");
    const std::string target = File("mjdefs.txt");
    // Links at the target and at the temporary names an older writer used.
    fs::create_symlink(outside, target);
    fs::create_symlink(outside, target + ".tmp");
    std::string error;
    ASSERT_TRUE(engine::WriteFileReplacing(target, "new contents\n", error)) << error;
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_FALSE(fs::is_symlink(target)) << "the result is a file of its own";
    EXPECT_EQ(Read(target), "new contents\n");
    // The mask drops the set-id and sticky bits and leaves the plain permissions, which must be
    // 0644: readable by others, writable by the owner alone.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // Nothing is left beside it, and a second write replaces the first.
    ASSERT_TRUE(engine::WriteFileReplacing(target, "second", error)) << error;
    EXPECT_EQ(Read(target), "second");
    int entries = 0;
    // The planted link's name ends in ".tmp" without a dash, so it is not counted here.
    for (auto& e : fs::directory_iterator(dir))
        entries += e.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(entries, 0);

    // What a killed writer left is tidied once it is old; a fresh one may still be written.
    Write(target + ".tmp-AAAAAA", "stale");
    Write(target + ".tmp-BBBBBB", "fresh");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(target + ".tmp-AAAAAA", old);
    ASSERT_TRUE(engine::WriteFileReplacing(target, "third", error)) << error;
    EXPECT_FALSE(fs::exists(target + ".tmp-AAAAAA"));
    EXPECT_TRUE(fs::exists(target + ".tmp-BBBBBB"));

    EXPECT_FALSE(engine::WriteFileReplacing(File("no/such/dir/file"), "x", error));
    EXPECT_NE(error.find("no/such/dir/file"), std::string::npos) << error;
}

TEST_F(SafeFileTest, AKillWhileReplacingLeavesTheOldFileOrTheNewOneWhole) {
    const std::string target = File("ads-consent.json");
    // The lengths differ as well as the letters, so a cut-off file or a mixture of the two equals
    // neither string.
    const std::string a(5000, 'a'), b(9000, 'b');
    std::string error;
    ASSERT_TRUE(engine::WriteFileReplacing(target, a, error)) << error;
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            std::string why;
            // The child writes b, a, b, a and so on without end, and reports once after its fourth
            // write. It leaves by _exit so that it never runs the test program's own exit
            // handlers.
            for (int i = 0;; ++i) {
                if (!engine::WriteFileReplacing(target, i % 2 ? a : b, why)) _exit(3);
                if (i == 3 && write(fds[1], "x", 1) != 1) _exit(4);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of blocking for good.
        close(fds[1]);
        char c;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        close(fds[0]);
        usleep(static_cast<useconds_t>(round * 150));  // a different moment each round
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit code of 3 or 4 means that a write failed in the child, and then the kill proved
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        const std::string now = Read(target);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
