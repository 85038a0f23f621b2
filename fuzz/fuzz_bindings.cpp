// Keyboard and mouse bindings, content/input/bindings.json.

#include "fuzz/fuzz_support.h"
#include "platform/input/device_bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/input/bindings.json";
    // The text is read over a table that already holds the defaults. What the reader leaves in it
    // is not inspected; only a refusal's message is.
    kestrel::DeviceBindings table = kestrel::DeviceBindings::defaults();
    const kestrel::Status status =
        kestrel::readDeviceBindings(kestrel::fuzz::asText(data, size), label, table);
    if (!status) kestrel::fuzz::checkErrorLine(status.message(), label);
    return 0;
}
