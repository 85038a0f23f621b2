#pragma once
// The run state: static values that live for the whole run and survive scene loads (the chosen
// mission, the counters and flags of the mission in progress, the singletons). None is saved.
//
// Each class with such statics names every one of them once, with its value at application
// start, in a static `describeRunState(RunState&)`; its folder's `*_statics.h` table lists those
// classes, and game/game_statics.cpp gathers the tables. Resetting and the --dump are two walks
// over the same tables, so a value the reset returns to its start is always one the dump shows.

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/app/runner.h"
#include "platform/core/state_hash.h"

struct RunStateClass;

class RunState {
public:
    // A walk that returns every value to its start.
    static RunState resetting() { return RunState(nullptr); }
    // A walk that appends every value to `values`, named "Class.field".
    static RunState reading(std::vector<kestrel::RunValue>& values) { return RunState(&values); }
    // A walk that folds every value into `hash`, nameless: a recorded run's per-frame check of
    // the run state, cheap enough for every frame.
    static RunState digesting(kestrel::StateHash& hash) {
        RunState state(nullptr);
        state.hash_ = &hash;
        return state;
    }
    // A walk that sets the value named `name` ("Class.field") from `text`; afterwards
    // settingError() says what went wrong, empty when it was set.
    static RunState setting(const std::string& name, const std::string& text) {
        RunState state(nullptr);
        state.setName_ = name;
        state.setText_ = text;
        state.setError_ = "no run value \"" + name + "\"";
        return state;
    }
    const std::string& settingError() const { return setError_; }

    // A run value of the class being walked: bool, int, float or std::string.
    template <class T>
    void value(const char* name, T& field, std::type_identity_t<T> start) {
        if (!setName_.empty()) {
            if (className_ + "." + name == setName_) setFrom(field);
            return;
        }
        if (hash_) {
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, float>)
                hash_->add(field);
            else
                hash_->add(int64_t(field));
        } else if (values_) {
            values_->push_back({className_ + "." + name, field});
        } else {
            field = start;
        }
    }
    // A cached pointer that is found again on demand (a singleton): a reset clears it; the dump
    // leaves it out, as it names an object rather than a value.
    template <class T>
    void cache(T*& pointer) {
        if (!values_ && !hash_ && setName_.empty()) pointer = nullptr;
    }

    // Walks `classes` in order.
    void walk(std::span<const RunStateClass> classes);

private:
    explicit RunState(std::vector<kestrel::RunValue>* values) : values_(values) {}
    void setFrom(bool& field);
    void setFrom(int& field);
    void setFrom(float& field);
    void setFrom(std::string& field);

    std::vector<kestrel::RunValue>* values_;  // null when resetting, setting or digesting
    kestrel::StateHash* hash_ = nullptr;      // set when digesting
    std::string className_;
    std::string setName_, setText_, setError_;  // a setting walk
};

// A class whose statics are run state, as its folder's table lists it.
struct RunStateClass {
    const char* name;  // the prefix of its values in the dump: "GameManager"
    void (*describe)(RunState&);
};
