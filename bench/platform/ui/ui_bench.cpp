// A frame of 500 retained widgets (each an anchored image with a text on it: layout, the hit test
// of the pointer and the draw list) against the same rectangles and texts put straight into a
// Dear ImGui draw list, each frame with ImGui's own NewFrame and Render around it.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "bench/ratios.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

constexpr int kWidgets = 500;

// Widget i: a 100 x 24 tile in a grid of 20 columns over the 1280 x 720 reference canvas.
UiRect tile(int i) {
    return {float(i % 20) * 64, float(i / 20) * 28, 100, 24};
}
std::string caption(int i) {
    return "Item " + std::to_string(i);
}

void retainedWidgets(benchmark::State& state) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    GameObject& root = engine.createObject("Canvas");
    root.addComponent<Canvas>();
    for (int i = 0; i < kWidgets; ++i) {
        GameObject& widget = engine.createObject("Tile", &root.transform());
        RectTransform& layout = widget.addComponent<RectTransform>();
        layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
        const UiRect at = tile(i);
        layout.anchoredPosition = {at.x, at.y};
        layout.sizeDelta = {at.width, at.height};
        widget.addComponent<Image>().color = {0.2f, 0.3f, 0.4f, 1};
        widget.addComponent<Text>().text = caption(i);
    }
    UiSystem& ui = engine.subsystem<UiSystem>();
    for (auto _ : state) {
        ui.update();
        benchmark::DoNotOptimize(ui.topmostAt({640, 360}));
        benchmark::DoNotOptimize(ui.drawList().commands().data());
    }
}
BENCHMARK(retainedWidgets)->Unit(benchmark::kMicrosecond);

void bareImGuiDrawLists(benchmark::State& state) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    std::vector<std::string> captions;
    for (int i = 0; i < kWidgets; ++i)
        captions.push_back(caption(i));
    for (auto _ : state) {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        for (int i = 0; i < kWidgets; ++i) {
            const UiRect at = tile(i);
            list->AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + at.width, at.y + at.height),
                                IM_COL32(51, 76, 102, 255));
            list->AddText(ImVec2(at.x, at.y), IM_COL32_WHITE, captions[size_t(i)].c_str());
        }
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData());
    }
    ImGui::DestroyContext(context);
}
BENCHMARK(bareImGuiDrawLists)->Unit(benchmark::kMicrosecond);

const bool goals = addRatioGoal(
    {"500 retained widgets / bare ImGui draw lists", "retainedWidgets", "bareImGuiDrawLists", 1.5});

}  // namespace
