/*
 * Checks an address against fixed rules, hands it to xdg-open and records it, and holds the screen
 * values that others read back. An address must pass the check, then the spawner must report
 * success, and only then does it join the opened list. The constructor picks the spawner from the
 * engine's device option, so the code after it does not branch on the kind of run.
 */
#include "platform/window/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/core/engine.h"

extern char** environ;

namespace kestrel {

bool isOpenableAddress(std::string_view address, std::string* why) {
    // `why` may be null, and it is written only on refusal, so after a success it still holds
    // whatever the caller put there.
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (address.empty()) return refuse("it is empty");
    if (address.front() == '-') return refuse("it starts with '-', which reads as an option");
    // Taken as unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they would be
    // negative and count as control characters.
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7f) return refuse("it holds a control character");
        if (c == ' ') return refuse("it holds a space");
        if (c == '"' || c == '\'' || c == '`') return refuse("it holds a quote");
        if (c == ';') return refuse("it holds a ';'");
    }
    // The scheme, compared without case as browsers do.
    size_t colon = address.find(':');
    if (colon == std::string_view::npos) return refuse("it has no scheme");
    std::string scheme(address.substr(0, colon));
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = address.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//" || rest.size() <= 2) return refuse("it names no host");
        return true;
    }
    if (scheme == "market") {
        if (rest.empty()) return refuse("it names no store page");
        return true;
    }
    return refuse("only http, https and market addresses are opened");
}

// Headless runs (tests, CI, the bot) start no programs: the recorder stands in for the browser.
Application::Application(Engine& engine)
    : engine_(engine),
      spawner_(engine.options().devices == Devices::Real
                   ? Spawner(spawnDetached)
                   : Spawner([](const std::vector<std::string>&) { return true; })) {}

std::unique_ptr<Application> Application::create(Engine& engine) {
    return std::make_unique<Application>(engine);
}

void Application::setScreen(int width, int height, float density) {
    width_ = width;
    height_ = height;
    density_ = density;
    safeArea_ = {0, 0, width, height};
}

bool Application::openAddress(std::string_view address) {
    std::string why;
    if (!isOpenableAddress(address, &why)) {
        engine_.log().warning("not opening the address \"" + std::string(address) + "\": " + why);
        return false;
    }
    if (!spawner_({"xdg-open", std::string(address)})) {
        engine_.log().warning("could not start xdg-open for \"" + std::string(address) + "\"");
        return false;
    }
    opened_.emplace_back(address);
    engine_.log().info("opened \"" + std::string(address) + "\" in the browser");
    return true;
}

void Application::quit() {
    engine_.quit();
}

bool spawnDetached(const std::vector<std::string>& argv) {
    // The pointers borrow the strings in `argv`, which must outlive the spawn call. `argv` must
    // name a program, since args[0] of an empty one would be the closing null.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns an error number, not -1, hence the test against 0. True means the
    // program started; its exit status is dropped.
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The launcher returns quickly; a thread reaps it so no zombie is left behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace kestrel
