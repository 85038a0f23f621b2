#include "platform/audio/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace kestrel {

namespace {

// ALSA's error handler (snd_lib_error_handler_t in alsa/error.h), a stable part of its ABI.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

// ALSA may also report from OpenAL's mixing thread, so the kept message has a lock.
std::mutex keptMutex;
std::string kept;

void keepFirst(const char* file, int line, const char* function, int error, const char* format,
               ...) {
    (void)file, (void)line, (void)function, (void)error;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::lock_guard lock(keptMutex);
    if (kept.empty()) kept = text;
}

}  // namespace

void takeOverAlsaMessages() {
    static const bool done = [] {
        // Kept open for the whole run: the handler lives in ALSA's library, which must not go.
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
        auto set =
            alsa ? reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))
                 : nullptr;
        if (set) set(keepFirst);
        return true;
    }();
    (void)done;
}

std::string firstAlsaMessage() {
    std::lock_guard lock(keptMutex);
    std::string first;
    first.swap(kept);
    return first;
}

}  // namespace kestrel
