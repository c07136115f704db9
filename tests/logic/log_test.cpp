/*
 * Checks TAppFunc::WriteLog against a fresh temporary program folder for each test, reading back
 * log.txt inside it and matching the whole file against a regular expression. Each line is
 * expected as the word Brontel, a locale-formatted date and time, a bar, the message exactly as
 * given, then CRLF. SetUp forces LC_ALL=C so the default stamp pattern holds. The two locale tests
 * override that setting after SetUp has run.
 */
#include "foundation/Log.h"
#include "support/TempFolder.h"
#include "support/TestLocale.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>

using namespace clavenor;
using clavenor_test::ReadWholeFile;
using clavenor_test::TempFolder;
using clavenor_test::WriteWholeFile;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The POSIX formats, whatever the machine's locale: date %x = mm/dd/yy, time %X.
        setenv("LC_ALL", "C", 1);
    }
    TempFolder folder;
    // appFunc is built from folder's path, so it must be declared after folder: members are
    // constructed in declaration order, and swapping them would read an unconstructed folder.
    TAppFunc appFunc{folder.Path()};
    // Path() is concatenated without a separator, so it ends in one, as the "missing/" program
    // folder below does.
    std::string LogFile() const { return folder.Path() + "log.txt"; }
};

// This is the stamp under the C locale: %x gives mm/dd/yy, hence three two-digit groups. The bar
// is escaped because a bare | is alternation in a regex.
const std::string stamp = R"(Brontel \d\d/\d\d/\d\d \d\d:\d\d:\d\d\|)";

} // namespace

TEST_F(LogTest, EachCallAppendsOneStampedLineAsGiven) {
    struct Case {
        std::string message;
        std::string written; // regex for what the call adds
    };
    // Messages are written raw: bars and a bare newline pass through unchanged, and only the
    // expected regex escapes them. An empty message still gets its stamp and CRLF.
    const Case cases[] = {
        {"Get Process id error.", stamp + R"(Get Process id error\.\r\n)"},
        {"", stamp + R"(\r\n)"},
        {"a | b|c", stamp + R"(a \| b\|c\r\n)"},
        {"first\nsecond", stamp + "first\nsecond\r\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        appFunc.WriteLog(c.message);
        // expected accumulates across cases, so each check matches the whole file and also proves
        // the earlier lines were left untouched.
        expected += c.written;
        EXPECT_TRUE(std::regex_match(ReadWholeFile(LogFile()), std::regex(expected)))
            << "after message: " << c.message << "\nfile:\n"
            << ReadWholeFile(LogFile());
    }
}

TEST_F(LogTest, CallsKeepTheirOrderAndTheFileOnlyGrows) {
    WriteWholeFile(LogFile(), "older entry\r\n");
    for (int i = 0; i < 5; ++i)
        appFunc.WriteLog("entry " + std::to_string(i));
    // The doubled backslashes give the regex the sequence \r\n. The pre-existing line must still
    // open the file, which proves WriteLog appends rather than truncates.
    std::string expected = "older entry\\r\\n";
    for (int i = 0; i < 5; ++i)
        expected += stamp + "entry " + std::to_string(i) + "\\r\\n";
    EXPECT_TRUE(std::regex_match(ReadWholeFile(LogFile()), std::regex(expected)))
        << ReadWholeFile(LogFile());
}

TEST_F(LogTest, ADeletedLogIsCreatedAgainWithJustTheNewLine) {
    appFunc.WriteLog("before");
    ASSERT_TRUE(std::filesystem::remove(LogFile()));
    appFunc.WriteLog("after");
    EXPECT_TRUE(std::regex_match(ReadWholeFile(LogFile()), std::regex(stamp + "after\\r\\n")))
        << ReadWholeFile(LogFile());
}

TEST_F(LogTest, AFileThatCannotBeWrittenRaisesAnErrorNamingIt) {
    // Tests run as root, so permission bits deny nothing: use places no one can write to.
    struct Case {
        std::string programFolder;
        std::string why;
    };
    // This is created before the cases so the second case finds a directory where log.txt should
    // be. The first case's folder does not exist at all.
    std::filesystem::create_directory(LogFile()); // log.txt is a folder here
    const Case cases[] = {
        {folder.Path() + "missing/", "missing program folder"},
        {folder.Path(), "log.txt is a folder"},
    };
    for (const Case& c : cases) {
        TAppFunc broken(c.programFolder);
        try {
            broken.WriteLog("lost");
            ADD_FAILURE() << "no error: " << c.why;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.programFolder + "log.txt"), std::string::npos)
                << c.why << ": " << e.what();
        }
    }
    // A failing write must not create the missing program folder on its way to the error.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "missing"));
}

TEST_F(LogTest, DateAndTimeFollowTheUsersTimeLocale) {
    TempFolder locales;
    if (!clavenor_test::UseGermanLocaleFrom(locales.Path()))
        GTEST_SKIP() << "cannot build the de_DE locale here";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    appFunc.WriteLog("x");
    // Under de_DE, %x gives dd.mm.yyyy, so this pattern needs dots and a four-digit year instead
    // of the shared stamp.
    EXPECT_TRUE(std::regex_match(ReadWholeFile(LogFile()),
                                 std::regex(R"(Brontel \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\|x\r\n)")))
        << ReadWholeFile(LogFile());
}

TEST_F(LogTest, AnUnknownLocaleFallsBackToThePosixFormats) {
    // An unknown locale name must leave the output in the POSIX formats, so the plain stamp
    // pattern applies.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    appFunc.WriteLog("x");
    EXPECT_TRUE(std::regex_match(ReadWholeFile(LogFile()), std::regex(stamp + "x\\r\\n")))
        << ReadWholeFile(LogFile());
}
