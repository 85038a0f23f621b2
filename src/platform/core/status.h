#pragma once
// Result of an operation that can fail on bad data (a scene file, a timeline, a profile): never an
// exception, always a message that names the file and the place of the fault.

#include <string>
#include <utility>

namespace kestrel {

class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string message) { return Status(std::move(message)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}
    bool ok_ = true;
    std::string message_;
};

}  // namespace kestrel
