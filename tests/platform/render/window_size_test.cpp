// A window asked larger than the screen opens at the screen's size, with a line saying so: a
// frame of 16384 x 16384 once took a minute and gigabytes to draw and read back.

#include <fstream>
#include <sstream>

#include "platform/render/screenshot_fixture.h"

namespace {

using screenshot_support::Picture;
using screenshot_support::Screenshot;

TEST_F(Screenshot, AWindowLargerThanTheScreenOpensAtTheScreensSize) {
    const Picture picture = shoot("ui_gallery", 16384, 16384);
    EXPECT_GT(picture.width, 0);
    EXPECT_LE(picture.width, 1280);
    EXPECT_LE(picture.height, 720);
    std::ostringstream output;
    output << std::ifstream(folder / "out.txt").rdbuf();
    EXPECT_NE(output.str().find("the window of 16384x16384 is larger than the screen"),
              std::string::npos)
        << output.str();
}

}  // namespace
