#pragma once
// An engine that draws with real GL into an offscreen window of a chosen size, in the test's own
// process, so a test can set up any moment of a scene by hand, draw it and read the picture
// back; and what the UI drew this frame, to find where its texts are. Tests skip where no GL
// context can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/game_statics.h"
#include "platform/core/engine.h"
#include "platform/core/png_file.h"
#include "platform/render/renderer.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"
#include "platform/window/application.h"
#include "support/offscreen_window.h"
#include "support/temp_folder.h"

namespace kestrel {

// A picture read back from the screen, RGB 0..255, rows from the top.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Vector3 at(float x, float y) const {
        const int px = std::clamp(int(x), 0, width - 1), py = std::clamp(int(y), 0, height - 1);
        const uint8_t* p = &rgba[size_t(py * width + px) * 4];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
};

inline float brightness(Vector3 c) {
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}

class GlScreen {
public:
    // False, with `why`, where there is no GL context.
    bool open(int width, int height, std::string& why) {
        window_ = openOffscreenWindow(width, height, why);
        if (!window_) return false;
        resetRunState();
        EngineOptions options;
        options.echoLog = false;
        options.devices = Devices::Real;
        engine_ = std::make_unique<Engine>(options);
        engine_->makeCurrent();
        engine_->subsystem<Application>().setScreen(width, height);
        if (engine_->subsystem<Renderer>().headless()) {
            why = "the renderer found no GL context";
            return false;
        }
        return true;
    }
    ~GlScreen() {
        engine_.reset();  // before its window's context goes
        window_.reset();
    }
    Engine& engine() { return *engine_; }

    // The last frame drawn. With KESTREL_KEEP_PICTURES naming a folder, each picture is kept
    // there too, to be looked at.
    ScreenPicture picture() {
        ScreenPicture picture;
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string file = folder_.file("shot-" + std::to_string(shots_++) + ".png");
        if (const char* keep = std::getenv("KESTREL_KEEP_PICTURES"))
            file =
                std::string(keep) + "/" + sanitized(name) + "-" + std::to_string(shots_) + ".png";
        const Status saved = engine_->subsystem<Renderer>().saveScreenshot(file);
        EXPECT_TRUE(saved) << saved.message();
        PngImage image;
        const Status read = readPngFile(file, PngLimits{}, image);
        EXPECT_TRUE(read) << read.message();
        picture.width = image.width;
        picture.height = image.height;
        picture.rgba = std::move(image.rgba);
        return picture;
    }

    // A text the UI drew this frame: its words, colour, widget rectangle and the box its glyphs
    // cover, all in screen pixels; `underPanel` when something mostly opaque was drawn over all
    // of it later (a panel's dimmed backdrop).
    struct DrawnText {
        std::string words;
        Color color;
        UiRect rect, glyphs;
        bool underPanel = false;
    };
    std::vector<DrawnText> texts() {
        std::vector<DrawnText> found;
        ImmediateGui& gui = engine_->subsystem<ImmediateGui>();
        const auto commands = engine_->subsystem<UiSystem>().drawList().commands();
        for (size_t i = 0; i < commands.size(); ++i) {
            const DrawCommand2D& command = commands[i];
            if (command.kind != DrawCommand2D::Kind::Text) continue;
            std::vector<DrawVertex2D> glyphs;
            gui.layoutText(command, glyphs);
            if (glyphs.empty()) continue;
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (const DrawVertex2D& v : glyphs) {
                left = std::min(left, v.position.x), right = std::max(right, v.position.x);
                top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
            }
            DrawnText text{
                command.text, command.color, command.rect, {left, top, right - left, bottom - top}};
            for (size_t j = i + 1; j < commands.size(); ++j) {
                const DrawCommand2D& over = commands[j];
                const UiRect& r = over.rect;
                text.underPanel =
                    text.underPanel || (over.kind != DrawCommand2D::Kind::Text &&
                                        over.color.a >= 0.5f && r.x <= left && r.y <= top &&
                                        r.x + r.width >= right && r.y + r.height >= bottom);
            }
            found.push_back(text);
        }
        return found;
    }

private:
    static std::string sanitized(std::string name) {
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    TempFolder folder_{"kestrel-screen"};
    int shots_ = 0;
};

}  // namespace kestrel
