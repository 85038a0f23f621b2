// Scene files: parsing against the registry of every class the game has, then building what
// parses into a headless engine (the part that resolves references, bindings and assets). The
// build is always cancelled: the game's own hooks are not the loader's to fuzz.

#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "game/game_classes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

namespace {

kestrel::Engine& engine() {
    static const std::unique_ptr<kestrel::Engine> made = [] {
        kestrel::EngineOptions options;
        options.echoLog = false;
        return std::make_unique<kestrel::Engine>(options);
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerGameClasses();
    engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/scenes/fuzz.json";
    kestrel::SceneParse parsed = kestrel::parseSceneText(kestrel::fuzz::asText(data, size), label);
    if (!parsed.data) {
        kestrel::fuzz::checkErrorLine(parsed.status.message(), label);
        return 0;
    }
    const size_t objectsBefore = engine().objectCount();
    {
        kestrel::Engine::Construction construction(engine());
        std::vector<kestrel::GameObject*> roots;
        const kestrel::Status status =
            kestrel::buildObjects(*parsed.data, engine(), nullptr, roots);
        if (!status) kestrel::fuzz::checkErrorLine(status.message(), label);
        construction.cancel();
    }
    if (engine().objectCount() != objectsBefore) {
        std::fprintf(stderr, "a cancelled build left objects behind\n");
        std::abort();
    }
    return 0;
}
