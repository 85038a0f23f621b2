#pragma once
// What a test puts before the kestrel it starts as a program of its own, so that a sanitizer
// build checks the child as it checks the tests: the leak suppressions for system libraries.
// The child inherits the rest from the asan test preset's ASAN_OPTIONS, among them
// intercept_tls_get_addr=0: LeakSanitizer would otherwise follow the dynamic thread-local blocks
// of the libraries Mesa loads, can read a stale one when a GL run exits, and then crashes its own
// tracer ("Tracer caught signal 11") on a run that passed. None of those blocks holds the game's
// memory, so the leak check of the game loses nothing. Outside a sanitizer build it is ignored.

#define KESTREL_CHILD_SANITIZER_OPTIONS \
    " LSAN_OPTIONS=suppressions=" KESTREL_SOURCE_DIR "/tests/lsan_suppressions.txt"
