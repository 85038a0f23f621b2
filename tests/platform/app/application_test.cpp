// The application's services: which addresses reach the system browser (the program start is
// replaced by a recorder, so no browser opens), and the screen the game is told of.

#include <gtest/gtest.h>

#include "platform/window/application.h"
#include "support/engine_fixture.h"

namespace {

using kestrel::Application;

// A fixture that swaps the program start for a recorder, so each test sees the exact argument list
// that would have been run. Addresses go in through openAddress(), and its result, the recorded
// starts and the last log line are compared. The screen test uses the same service but starts
// nothing.
class ApplicationTest : public EngineTest {
protected:
    ApplicationTest() {
        application().setSpawner([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            // Reports a successful start, so a false from openAddress() means that the address
            // itself was refused.
            return true;
        });
    }
    Application& application() { return engine->subsystem<Application>(); }
    std::vector<std::vector<std::string>> started;
};

TEST_F(ApplicationTest, OnlyWebAndStoreAddressesWithoutShellOrOptionCharactersAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The accepted cases show that the scheme may be in capitals and that ?, & and # pass. Among
    // the refused are a scheme with nothing after it and an address with no scheme. The first
    // entry names its type so that the list's type can be deduced.
    for (Case c : {Case{"http://example.com/page", true},
                   {"https://example.com/a?b=c&d=e#f", true},
                   {"HTTPS://example.com", true},
                   {"market://details?id=com.example.game", true},
                   {"file:///etc/passwd", false},
                   {"javascript:alert(1)", false},
                   {"https://example.com/;rm -rf", false},
                   {"https://example.com/a;b", false},
                   {"https://example.com/a b", false},
                   {"https://example.com/\"quoted\"", false},
                   {"https://example.com/'single'", false},
                   {"https://example.com/\nnext", false},
                   {"https://example.com/\ttab", false},
                   {"-https://example.com", false},
                   {"--help", false},
                   {"https://", false},
                   {"example.com", false},
                   {"", false}}) {
        // Drops the previous case's start, so the count below belongs to this address alone.
        started.clear();
        EXPECT_EQ(application().openAddress(c.address), c.opened) << c.address;
        if (c.opened) {
            // Stops here when nothing was recorded, since started[0] would then be out of range.
            ASSERT_EQ(started.size(), 1u) << c.address;
            // The address is one argument of its own, after the program: no shell parses it.
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.address}));
        } else {
            EXPECT_TRUE(started.empty()) << c.address;
            EXPECT_NE(log().lines().back().text.find("not opening"), std::string::npos);
        }
    }
}

TEST_F(ApplicationTest, AFailedStartIsLoggedAndReported) {
    // Replaces the fixture's recorder. The address is an acceptable one, so the false result can
    // only come from the failed start.
    application().setSpawner([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(application().openAddress("https://example.com"));
    EXPECT_NE(log().lines().back().text.find("could not start"), std::string::npos);
}

TEST_F(ApplicationTest, TheHeadlessScreenIsTheGivenSizeAtDensityOneWithAllOfItSafe) {
    application().setScreen(800, 480);
    EXPECT_EQ(application().screenWidth(), 800);
    EXPECT_EQ(application().screenHeight(), 480);
    // At density 1 the safe area's width and height below are the same numbers as the screen's.
    EXPECT_EQ(application().pixelDensity(), 1);
    kestrel::SafeArea safe = application().safeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.width, 800);
    EXPECT_EQ(safe.height, 480);
}

}  // namespace
