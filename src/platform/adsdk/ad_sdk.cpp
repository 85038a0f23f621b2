/*
 * Carries the simulated networks' reports to their listeners and ties the ads to the engine's
 * frame. send() files a report in pending with a due time, sendDue() moves it to the main-thread
 * queue, either directly or by way of SdkThread, and draining the queue runs admit(), which
 * delivers or drops it. SdkThread only passes reports along and never runs one itself.
 * afterFrameHooks() sets the order of the steps within a frame, and endGui() draws the result.
 */
#include "platform/adsdk/ad_sdk.h"

#include <algorithm>

#include "platform/adsdk/simulated_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace kestrel {

const char* reportName(Report report) {
    switch (report) {
        case Report::Loaded:
            return "loaded";
        case Report::Failed:
            return "failed to load";
        case Report::Opened:
            return "opened";
        case Report::Closed:
            return "closed";
        case Report::Rewarded:
            return "rewarded";
        case Report::Impression:
            return "impression";
        case Report::Clicked:
            return "clicked";
        case Report::Gone:
            return "activity destroyed";
        case Report::Result:
            return "result";
    }
    return "?";
}

// ---- the SDK's own thread -------------------------------------------------------------------

SdkThread::SdkThread(MainThreadQueue& queue) : queue_(queue), thread_([this] { run(); }) {}

// stop_ is set under the mutex so that run() cannot miss it between testing its condition and
// going to sleep. The join waits out a post in progress; reports still waiting in reports_ are
// destroyed unrun.
SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SdkThread::post(std::function<void()> report) {
    {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
    }
    wake_.notify_one();
}

void SdkThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping and after each wake-up, so a report posted while
        // the thread was busy is not missed and a spurious wake-up does no harm.
        wake_.wait(lock, [&] { return stop_ || !reports_.empty(); });
        if (stop_) return;  // what is left would reach an engine that is going away
        std::function<void()> report = std::move(reports_.front());
        reports_.pop_front();
        // The mutex is let go while the queue is entered, so callers of post() are not held up and
        // the two locks are never nested. With a single thread taking from the front, reports keep
        // their order.
        lock.unlock();
        queue_.post(std::move(report));
        lock.lock();
    }
}

// ---- what the networks share ------------------------------------------------------------------

AdSdk::Impl::Impl(Engine& engine_, AdSdk& sdk_)
    // The networks draw from a generator of their own, so ads never shift the game's draws.
    : engine(engine_), sdk(sdk_), random(engine_.options().seed ^ 0xad5d4ull) {
    // The networks receive this object while it is still being built: engine, sdk and random are
    // ready, but a network must not reach for one created after it from its own constructor.
    admob = std::make_unique<SimulatedAdMob>(*this);
    facebook = std::make_unique<SimulatedFacebook>(*this);
    pellar = std::make_unique<SimulatedPellar>(*this);
}

AdSdk::Impl::~Impl() {
    // The thread first: nothing may post once the queue and the networks start to go. What is
    // left in the queue is dropped unrun (its reports would reach listeners that are going).
    thread.reset();
    queue.clear();
    pending.clear();
}

// Decides how a load ends; nullopt means it fills. Switched-off ads and an empty unit are settled
// before a random number is drawn.
std::optional<AdError> AdSdk::Impl::drawOutcome(const std::string& unit) {
    if (!config.enabled) return AdError::AdsOff;
    if (unit.empty()) return AdError::InvalidRequest;
    // With a fill of 1 no number is drawn. For a fill of 0.6 with errors on, evenly spread draws
    // give 60% filled, 20% no fill and 10% for each of the two errors.
    if (config.fill >= 1 || random.value() < config.fill) return std::nullopt;
    if (config.errors && random.value() < 0.5f)
        return random.value() < 0.5f ? AdError::NetworkError : AdError::InternalError;
    return AdError::NoFill;
}

double AdSdk::Impl::now() const {
    return engine.time().unscaledTimeAsDouble();
}

Log& AdSdk::Impl::log() {
    return engine.log();
}

// Times are on the unscaled clock, so a paused game does not hold the work back. Even with a delay
// of 0 the work waits for the next sendDue().
void AdSdk::Impl::after(double delay, std::function<void()> work) {
    pending.push_back({now() + delay, std::move(work)});
}

// serial is the request the report belongs to, fixed now and compared in admit() with the ad's
// current one. The state is held weakly, so a report under way does not keep its ad alive.
void AdSdk::Impl::send(const std::shared_ptr<AdState>& state, uint64_t serial, Report kind,
                       std::function<void()> deliver, double delay) {
    std::weak_ptr<AdState> weak = state;
    // What travels: the report with its request, never the ad object itself.
    auto post = [this, weak, serial, kind, deliver = std::move(deliver)](bool late) {
        std::function<void()> report = [this, weak, serial, kind, deliver, late] {
            admit(weak, serial, kind, deliver, late);
        };
        // Each copy adds one to inFlight and admit() takes one off, so the two must stay paired.
        // With both duplicate and late on, one report makes four copies, of which at most one is
        // delivered. Reports still in pending are not counted.
        const int copies = config.duplicate ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            ++inFlight;
            if (config.foreignThread) {
                if (!thread) thread = std::make_unique<SdkThread>(queue);
                thread->post(report);
            } else {
                queue.post(report);
            }
        }
    };
    after(delay, [this, post] {
        post(false);
        // The late copy is timed from when the first one was really posted, and it carries the
        // original serial, so a newer request makes it stale.
        if (config.late) after(AdsConfig::kLateSeconds, [post] { post(true); });
    });
}

void AdSdk::Impl::sendDue() {
    const double time = now();
    // Due work may add more (a late copy, a retry); that waits for its own time.
    std::vector<std::function<void()>> due;
    // Work not yet due moves to the front and due work to the tail. The partition is stable, so
    // work due in the same frame runs in the order it was added, not by due time. The tiny margin
    // absorbs rounding in the sums of times.
    auto keep = std::stable_partition(pending.begin(), pending.end(),
                                      [&](const Pending& p) { return p.due > time + 1e-9; });
    for (auto it = keep; it != pending.end(); ++it)
        due.push_back(std::move(it->work));
    // The due work is moved out and erased before it runs, because running it can append to
    // pending and invalidate the iterators.
    pending.erase(keep, pending.end());
    for (std::function<void()>& work : due)
        work();
}

void AdSdk::Impl::admit(const std::weak_ptr<AdState>& weak, uint64_t serial, Report kind,
                        const std::function<void()>& deliver, bool late) {
    --inFlight;
    // Holding the shared pointer keeps the state alive through deliver(), even if the listener
    // lets go of the ad.
    std::shared_ptr<AdState> state = weak.lock();
    auto drop = [&](const std::string& why) {
        ++dropped;
        log().info(std::string("ad report \"") + reportName(kind) + "\"" +
                   (state ? " of " + state->what : std::string()) + " ignored: " + why);
    };
    if (!state) return drop("its ad is gone");
    // If request 3 was replaced by request 4, a report of 3 stops here, so an old load cannot pass
    // for the new one.
    if (serial != state->serial)
        return drop("it belongs to request " + std::to_string(serial) + ", and request " +
                    std::to_string(state->serial) + " is current" + (late ? " (late)" : ""));
    if (std::find(state->delivered.begin(), state->delivered.end(), kind) != state->delivered.end())
        return drop(late ? "it came again, late" : "it came twice");
    // Recorded before the listener runs: it may start another request from inside deliver(), and
    // an entry made afterwards would land on whatever the state had become by then.
    state->delivered.push_back(kind);
    ++delivered;
    if (deliver) deliver();
}

void AdSdk::Impl::leaveApplication() {
    // Only an ad that has a gone callback is taken down; others stay on the screen. closed is not
    // called on this path.
    if (!screen.showing() || !screen.endsWithApplication()) return;
    FullScreenAd ad = screen.takeDown();
    if (ad.gone) ad.gone();
}

// ---- the subsystem ------------------------------------------------------------------------------

AdSdk::AdSdk(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}
AdSdk::~AdSdk() = default;

std::unique_ptr<AdSdk> AdSdk::create(Engine& engine) {
    return std::make_unique<AdSdk>(engine);
}

void AdSdk::configure(const AdsConfig& config) {
    impl_->config = config;
}

const AdsConfig& AdSdk::config() const {
    return impl_->config;
}

AdViewer AdSdk::viewer() const {
    // A configured viewer wins. Otherwise a headless run gets Watch, which closes ads by itself,
    // so they do not stay up for want of someone to press the control.
    if (impl_->config.viewer) return *impl_->config.viewer;
    return impl_->engine.options().devices == Devices::Headless ? AdViewer::Watch
                                                                : AdViewer::Player;
}

AdMob& AdSdk::admob() {
    return *impl_->admob;
}
FacebookAudience& AdSdk::facebook() {
    return *impl_->facebook;
}
PellarAds& AdSdk::pellar() {
    return *impl_->pellar;
}
MainThreadQueue& AdSdk::mainThread() {
    return impl_->queue;
}
long AdSdk::sceneLoads() const {
    return impl_->sceneLoads;
}
size_t AdSdk::reportsDelivered() const {
    return impl_->delivered;
}
size_t AdSdk::reportsDropped() const {
    return impl_->dropped;
}
size_t AdSdk::reportsInFlight() const {
    return impl_->inFlight.load();
}

std::vector<AdOnScreen> AdSdk::onScreen() const {
    return impl_->screen.onScreen();
}

bool AdSdk::fullScreenShowing() const {
    return impl_->screen.showing();
}

// Passes the same closable() test as a pointer press, and the ad's closed callback has run by the
// time this returns true.
bool AdSdk::pressClose() {
    return impl_->screen.close();
}

void AdSdk::sceneLoaded(Scene&) {
    ++impl_->sceneLoads;
}

void AdSdk::paused(bool paused) {
    // Only the start of a pause counts as leaving; coming back needs nothing here.
    if (paused) impl_->leaveApplication();
}

void AdSdk::afterFrameHooks(float) {
    Impl& impl = *impl_;
    UiSystem& ui = impl.engine.subsystem<UiSystem>();
    impl.screen.setScreen(ui.screenSize(), ui.safeArea());
    Input& input = impl.engine.input();
    const AdPointer pointer{ui.pointerPosition(), input.pointer().pressed, input.pointerDown(),
                            input.pointerUp()};
    // Needs the screen size set above, since the press is tested against rectangles derived from
    // it.
    impl.screen.update(impl.engine.time().unscaledDeltaTime(), pointer, viewer());
    impl.screen.setBanners(impl.admob->shownBanners());
    // Comes after the update and the new banners, so an ad closed this frame no longer blocks the
    // widgets. An ad opened by a listener in the drain below is covered from the next frame's
    // call.
    ui.setCoveredAreas(impl.screen.covered());
    // The one point where reports reach the game: due ones are sent, then the queue drains.
    impl.sendDue();
    // Directly posted reports arrive in the frame they fall due; those sent through the SDK's
    // thread may miss this drain and arrive in a later one.
    impl.queue.drain();
}

void AdSdk::endGui() {
    if (UiSystem* ui = impl_->engine.findSubsystem<UiSystem>()) impl_->screen.draw(ui->drawList());
}

void AdSdk::describeState(StateWriter& out) const {
    out.number("reportsDelivered", double(impl_->delivered));
    out.number("reportsDropped", double(impl_->dropped));
    for (const AdOnScreen& ad : onScreen()) {
        StateWriter& shown = out.item("onScreen");
        shown.text("kind", ad.kind);
        shown.text("network", ad.network);
        shown.text("unit", ad.unit);
        if (ad.kind != "banner") shown.number("progress", ad.progress);
    }
}

}  // namespace kestrel
