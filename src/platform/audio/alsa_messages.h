#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_AUDIO
#error "alsa_messages.h is private to its module: include platform/audio/audio_system.h instead"
#endif
// ALSA, which OpenAL Soft plays through on Linux, prints its own errors straight to stderr: a
// machine without a sound card gets eight lines such as "ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'" each time a device is opened. The game says what matters in its own log
// instead, so ALSA's messages are taken over here: none reaches stderr, and the first one is kept
// to say why no device opened.
//
// ALSA's library is reached by name at run time (it is loaded already, or OpenAL Soft would load
// it), so a build or a machine without it works the same, minus the messages.

#include <string>

namespace kestrel {

// From the first call on, ALSA's messages go to the game rather than to stderr. Call it before
// a device is opened; later calls do nothing.
void takeOverAlsaMessages();

// The first ALSA message since the last call ("cannot find card '0'"), then forgets it; empty
// when ALSA said nothing.
std::string firstAlsaMessage();

}  // namespace kestrel
