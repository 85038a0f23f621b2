// Object-template files: parsing against the registry of every class the game has.

#include "fuzz/fuzz_support.h"
#include "game/game_classes.h"
#include "platform/core/scene_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerGameClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/templates/Fuzz.json";
    kestrel::SceneParse parsed =
        kestrel::parseTemplateText(kestrel::fuzz::asText(data, size), label, "Fuzz");
    if (!parsed.data) kestrel::fuzz::checkErrorLine(parsed.status.message(), label);
    return 0;
}
