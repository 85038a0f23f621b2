#include "platform/ui/immediate_gui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/state_writer.h"
#include "platform/input/input.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/ui_system.h"

namespace kestrel {

namespace {

// Texture ids in ImGui's draw lists: the font atlas, then one per sprite name used.
const ImTextureID kFontTexture = reinterpret_cast<ImTextureID>(intptr_t(1));
constexpr intptr_t kFirstSpriteTexture = 2;

ImU32 packed(const Color& color) {
    // A channel that is not a number is dark, rather than an int conversion out of range.
    auto channel = [](float value) {
        return value > 0 ? int(std::min(value, 1.0f) * 255 + 0.5f) : 0;
    };
    return IM_COL32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

Color unpacked(ImU32 color) {
    auto channel = [&](int shift) { return float((color >> shift) & 0xff) / 255; };
    return {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT),
            channel(IM_COL32_A_SHIFT)};
}

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vector2 apply(const glm::mat3& matrix, Vector2 point) {
    const glm::vec3 moved = matrix * glm::vec3(point, 1);
    return {moved.x, moved.y};
}

// The look of the controls: dark translucent boxes, grey buttons that lighten under the pointer.
const Color kBoxBackground{0.1f, 0.1f, 0.1f, 0.6f};
const Color kButtonBackground{0.3f, 0.3f, 0.3f, 0.9f};
const Color kButtonHovered{0.45f, 0.45f, 0.45f, 0.9f};
const Color kButtonHeld{0.2f, 0.2f, 0.2f, 0.9f};
const Color kSliderTrack{0.15f, 0.15f, 0.15f, 0.8f};
const Color kSliderThumb{0.8f, 0.8f, 0.8f, 1};
const Color kPlaceholder{1, 0, 1, 1};
constexpr float kFontSize = 13;
constexpr float kThumbWidth = 12;

}  // namespace

// One behaviour's share of the frame: its draw list and depth.
struct GuiBucket {
    ImDrawList* list = nullptr;
    int depth = 0;
    std::string source;
};

// A control drawn last frame, kept to find which one the pointer reaches first.
struct GuiControl {
    unsigned id = 0;
    size_t bucket = 0;
    UiRect rect;
    glm::mat3 inverse{1};
};

struct ImmediateGui::Impl {
    ImGuiContext* context = nullptr;
    std::vector<ImDrawList*> pool;  // draw lists, reused frame after frame
    std::vector<GuiBucket> buckets;
    std::vector<GuiControl> controls, lastControls;
    std::vector<std::string> spriteNames;
    const Behaviour* caller = nullptr;
    size_t callerKey = 0;
    unsigned controlIndex = 0;
    unsigned hot = 0;     // the control the pointer reaches first; 0: any under it
    unsigned active = 0;  // the control a held press went to
    bool frameOpen = false;

    GuiBucket& bucket() {
        if (buckets.empty()) addBucket("");
        return buckets.back();
    }
    void addBucket(std::string source) {
        if (pool.size() <= buckets.size())
            pool.push_back(IM_NEW(ImDrawList)(ImGui::GetDrawListSharedData()));
        ImDrawList* list = pool[buckets.size()];
        list->_ResetForNewFrame();
        list->Flags = ImDrawListFlags_None;  // no anti-aliased fringes: exact shapes
        list->PushTextureID(kFontTexture);
        list->PushClipRectFullScreen();
        buckets.push_back({list, 0, std::move(source)});
    }
    ImTextureID texture(std::string_view name) {
        auto found = std::find(spriteNames.begin(), spriteNames.end(), name);
        if (found == spriteNames.end()) found = spriteNames.insert(found, std::string(name));
        return reinterpret_cast<ImTextureID>(kFirstSpriteTexture + (found - spriteNames.begin()));
    }
    std::string textureName(ImTextureID id) const {
        const intptr_t index = reinterpret_cast<intptr_t>(id) - kFirstSpriteTexture;
        if (index < 0 || size_t(index) >= spriteNames.size()) return DrawList2D::kGuiFont;
        return spriteNames[size_t(index)];
    }
};

ImmediateGui::ImmediateGui(Engine& engine)
    : engine_(engine), ui_(engine.subsystem<UiSystem>()), impl_(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    // The pixel font baked at twice its design size and drawn filtered: text scaled with the
    // screen keeps every stroke at any size, where a 13-pixel atlas sampled texel by texel drops
    // rows below its own size (an "L" lost its foot on a small phone). The wider padding keeps
    // neighbouring glyphs apart under the filter.
    ImFontConfig baked;
    baked.SizePixels = 2 * kFontSize;
    io.Fonts->TexGlyphPadding = 2;
    io.Fonts->AddFontDefault(&baked);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.Fonts->SetTexID(kFontTexture);
    ImGui::SetCurrentContext(previous);
}

ImmediateGui::~ImmediateGui() {
    ImGui::SetCurrentContext(impl_->context);
    for (ImDrawList* list : impl_->pool)
        IM_DELETE(list);
    ImGui::DestroyContext(impl_->context);
}

std::unique_ptr<ImmediateGui> ImmediateGui::create(Engine& engine) {
    // Headless and device runs build the same draw lists; only the renderer differs.
    return std::make_unique<ImmediateGui>(engine);
}

ImmediateGui& ImmediateGui::of(Behaviour& caller) {
    ImmediateGui& gui = caller.engine().subsystem<ImmediateGui>();
    gui.enter(caller);
    return gui;
}

ImmediateGui::FontAtlas ImmediateGui::fontAtlas() const {
    ImGui::SetCurrentContext(impl_->context);
    FontAtlas atlas;
    unsigned char* pixels = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &atlas.width, &atlas.height);
    atlas.rgba = pixels;
    return atlas;
}

void ImmediateGui::layoutText(const DrawCommand2D& text, std::vector<DrawVertex2D>& out) const {
    ImGui::SetCurrentContext(impl_->context);
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const float size = text.fontSize > 0 ? text.fontSize : kFontSize;
    const float scale = size / font->FontSize;
    const std::string_view words = text.text;
    const size_t lines = size_t(std::count(words.begin(), words.end(), '\n')) + 1;
    float y = text.rect.y + (text.rect.height - size * float(lines)) / 2;
    for (size_t start = 0; start <= words.size();) {
        size_t end = words.find('\n', start);
        if (end == std::string_view::npos) end = words.size();
        const char* first = words.data() + start;
        const char* last = words.data() + end;
        const float width = font->CalcTextSizeA(size, FLT_MAX, 0, first, last).x;
        float x = text.rect.x;
        if (text.alignment == TextAlignment::Center) x += (text.rect.width - width) / 2;
        if (text.alignment == TextAlignment::Right) x += text.rect.width - width;
        for (const char* c = first; c < last; ++c) {
            const ImFontGlyph* glyph = font->FindGlyph(ImWchar(static_cast<unsigned char>(*c)));
            if (!glyph) continue;
            if (glyph->Visible) {
                // On whole pixels: the filtered atlas blurs a glyph that starts between two.
                const float x0 = std::round(x + glyph->X0 * scale);
                const float y0 = std::round(y + glyph->Y0 * scale);
                const float x1 = x0 + (glyph->X1 - glyph->X0) * scale;
                const float y1 = y0 + (glyph->Y1 - glyph->Y0) * scale;
                const DrawVertex2D a{{x0, y0}, {glyph->U0, glyph->V0}, text.color};
                const DrawVertex2D b{{x1, y0}, {glyph->U1, glyph->V0}, text.color};
                const DrawVertex2D c2{{x1, y1}, {glyph->U1, glyph->V1}, text.color};
                const DrawVertex2D d{{x0, y1}, {glyph->U0, glyph->V1}, text.color};
                out.insert(out.end(), {a, b, c2, a, c2, d});
            }
            x += glyph->AdvanceX * scale;
        }
        y += size;  // the next line below this one
        start = end + 1;
    }
}

Vector2 ImmediateGui::screenSize() const {
    return ui_.screenSize();
}

bool ImmediateGui::hasControlAt(Vector2 guiPoint) const {
    for (const GuiControl& control : impl_->lastControls)
        if (control.rect.contains(apply(control.inverse, guiPoint))) return true;
    return false;
}

void ImmediateGui::describeState(StateWriter& out) const {
    std::vector<std::string> drawing;
    for (const GuiBucket& bucket : impl_->buckets)
        drawing.push_back(bucket.source);
    out.texts("drawnBy", drawing);
    out.number("controls", double(impl_->lastControls.size()));
}

void ImmediateGui::beginGui() {
    startFrame();
}

void ImmediateGui::startFrame() {
    ImGui::SetCurrentContext(impl_->context);
    if (impl_->frameOpen) return;
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 screen = ui_.screenSize();
    const Vector2 pointer = ui_.pointerPosition();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DeltaTime = std::max(engine_.time().unscaledDeltaTime(), 1e-4f);
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = engine_.input().pointer().pressed;
    ImGui::NewFrame();
    impl_->frameOpen = true;
    impl_->buckets.clear();
    impl_->caller = nullptr;

    // Which of last frame's controls is on top under the pointer now: the lowest depth, and among
    // equal depths the one drawn last.
    impl_->hot = 0;
    const GuiControl* best = nullptr;
    for (const GuiControl& control : impl_->lastControls) {
        if (!control.rect.contains(apply(control.inverse, pointer))) continue;
        if (!best || control.bucket >= best->bucket) best = &control;
    }
    if (best) impl_->hot = best->id;
    impl_->controls.clear();
    resetState();
}

void ImmediateGui::resetState() {
    matrix_ = glm::mat3(1);
    color = backgroundColor = contentColor = Color{1, 1, 1, 1};
}

void ImmediateGui::enter(Behaviour& caller) {
    startFrame();
    if (impl_->caller == &caller) return;
    impl_->caller = &caller;
    impl_->callerKey = std::hash<const void*>{}(&caller);
    impl_->controlIndex = 0;
    impl_->addBucket(caller.gameObject().name());
    resetState();
}

void ImmediateGui::setDepth(int depth) {
    startFrame();
    impl_->bucket().depth = depth;
}

int ImmediateGui::depth() const {
    return impl_->buckets.empty() ? 0 : impl_->buckets.back().depth;
}

void ImmediateGui::rotateAroundPivot(float degrees, Vector2 pivot) {
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians), s = std::sin(radians);
    // With y down, this standard rotation turns clockwise on screen.
    const glm::mat3 turn(c, s, 0, -s, c, 0, 0, 0, 1);
    const glm::mat3 to(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    const glm::mat3 back(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    matrix_ = to * turn * back * matrix_;
}

unsigned ImmediateGui::nextId() {
    // Controls are known by their place in their behaviour's hook, which stays put frame to frame.
    const size_t mixed = impl_->callerKey * 31 + ++impl_->controlIndex;
    return unsigned(mixed % 0xfffffffbu) + 1;
}

bool ImmediateGui::hovers(unsigned id, const UiRect& rect) {
    const glm::mat3 inverse = glm::inverse(matrix_);
    impl_->bucket();
    impl_->controls.push_back({id, impl_->buckets.size() - 1, rect, inverse});
    const bool inside =
        rect.contains(apply(inverse, ui_.pointerPosition())) && !ui_.covered(ui_.pointerPosition());
    return inside && (impl_->hot == 0 || impl_->hot == id);
}

namespace {

// Turns the vertices added since `first` by the GUI matrix.
void transformSince(ImDrawList& list, int first, const glm::mat3& matrix) {
    if (matrix == glm::mat3(1)) return;
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        const Vector2 moved = apply(matrix, {list.VtxBuffer[i].pos.x, list.VtxBuffer[i].pos.y});
        list.VtxBuffer[i].pos = ImVec2(moved.x, moved.y);
    }
}

void centredText(ImDrawList& list, const UiRect& rect, std::string_view text, ImU32 colour) {
    if (text.empty()) return;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(kFontSize, FLT_MAX, 0, begin, end);
    list.AddText(nullptr, kFontSize,
                 ImVec2(rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2),
                 colour, begin, end);
}

// A box's and a button's shape: the filled rectangle with its label centred on it, turned by the
// GUI matrix. (It stays in ImGui's list, not the frame's draw list, so that it keeps the matrix
// and its behaviour's depth.)
void labelledBox(ImDrawList& list, const UiRect& rect, ImU32 fill, std::string_view text, ImU32 ink,
                 const glm::mat3& matrix) {
    const int first = list.VtxBuffer.Size;
    list.AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
                       fill);
    centredText(list, rect, text, ink);
    transformSince(list, first, matrix);
}

}  // namespace

void ImmediateGui::box(const UiRect& rect, std::string_view text) {
    startFrame();
    labelledBox(*impl_->bucket().list, rect,
                packed(times(times(kBoxBackground, backgroundColor), color)), text,
                packed(times(contentColor, color)), matrix_);
}

void ImmediateGui::label(const UiRect& rect, std::string_view text) {
    startFrame();
    ImDrawList& list = *impl_->bucket().list;
    const int first = list.VtxBuffer.Size;
    list.AddText(nullptr, kFontSize, ImVec2(rect.x, rect.y), packed(times(contentColor, color)),
                 text.data(), text.data() + text.size());
    transformSince(list, first, matrix_);
}

bool ImmediateGui::button(const UiRect& rect, std::string_view text) {
    startFrame();
    const unsigned id = nextId();
    const bool inside = hovers(id, rect);
    Input& input = engine_.input();
    if (inside && input.pointerDown()) impl_->active = id;
    const bool held = impl_->active == id;
    const bool clicked = held && input.pointerUp() && inside;

    const Color& look = held && inside ? kButtonHeld : inside ? kButtonHovered : kButtonBackground;
    labelledBox(*impl_->bucket().list, rect, packed(times(times(look, backgroundColor), color)),
                text, packed(times(contentColor, color)), matrix_);
    return clicked;
}

float ImmediateGui::horizontalSlider(const UiRect& rect, float value, float left, float right) {
    startFrame();
    const unsigned id = nextId();
    const bool inside = hovers(id, rect);
    Input& input = engine_.input();
    if (inside && input.pointerDown()) impl_->active = id;
    if (impl_->active == id && (input.pointer().pressed || input.pointerUp()) && rect.width > 0) {
        const Vector2 local = apply(glm::inverse(matrix_), ui_.pointerPosition());
        const float along = std::clamp((local.x - rect.x) / rect.width, 0.0f, 1.0f);
        value = left + along * (right - left);
    }

    ImDrawList& list = *impl_->bucket().list;
    const int first = list.VtxBuffer.Size;
    list.AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
                       packed(times(times(kSliderTrack, backgroundColor), color)));
    const float span = right - left;
    const float shown =
        span == 0 || !std::isfinite(value) ? 0 : std::clamp((value - left) / span, 0.0f, 1.0f);
    const float thumbX = rect.x + shown * std::max(rect.width - kThumbWidth, 0.0f);
    list.AddRectFilled(ImVec2(thumbX, rect.y), ImVec2(thumbX + kThumbWidth, rect.y + rect.height),
                       packed(times(kSliderThumb, color)));
    transformSince(list, first, matrix_);
    return value;
}

void ImmediateGui::drawTexture(const UiRect& rect, std::string_view image) {
    startFrame();
    ImDrawList& list = *impl_->bucket().list;
    const int first = list.VtxBuffer.Size;
    const ImVec2 min(rect.x, rect.y), max(rect.x + rect.width, rect.y + rect.height);
    if (ui_.sprite(std::string(image)).found)
        list.AddImage(impl_->texture(image), min, max, ImVec2(0, 0), ImVec2(1, 1), packed(color));
    else
        list.AddRectFilled(min, max, packed(times(kPlaceholder, color)));
    transformSince(list, first, matrix_);
}

void ImmediateGui::endGui() {
    startFrame();  // a frame with no GUI call still renders, so ImGui's frames stay paired
    ImGui::Render();
    impl_->frameOpen = false;
    if (!engine_.input().pointer().pressed) impl_->active = 0;

    // Higher depths first, so lower ones draw over them; equal depths keep the hook order.
    std::vector<size_t> order(impl_->buckets.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return impl_->buckets[a].depth > impl_->buckets[b].depth;
    });
    std::vector<size_t> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rank[order[i]] = i;
    // Controls remember their bucket's place in the drawing, for next frame's pointer.
    impl_->lastControls = impl_->controls;
    for (GuiControl& control : impl_->lastControls)
        control.bucket = rank[control.bucket];

    DrawList2D& out = ui_.drawList();
    for (size_t index : order) {
        const GuiBucket& bucket = impl_->buckets[index];
        const ImDrawList& list = *bucket.list;
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.ElemCount == 0) continue;
            const UiRect clip{command.ClipRect.x, command.ClipRect.y,
                              command.ClipRect.z - command.ClipRect.x,
                              command.ClipRect.w - command.ClipRect.y};
            DrawCommand2D& made = out.begin(DrawCommand2D::Kind::GuiMesh, clip, Color{});
            made.texture = impl_->textureName(command.TextureId);
            made.source = bucket.source;
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                const ImDrawVert& vertex = list.VtxBuffer[int(
                    command.VtxOffset + list.IdxBuffer[int(command.IdxOffset + i)])];
                out.vertex({{vertex.pos.x, vertex.pos.y},
                            {vertex.uv.x, vertex.uv.y},
                            unpacked(vertex.col)});
            }
        }
    }
}

}  // namespace kestrel
