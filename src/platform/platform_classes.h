#pragma once
// Registers the platform's own component classes by name, for scene files. Idempotent.

namespace kestrel {
void registerPlatformClasses();
}
