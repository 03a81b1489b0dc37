// How the host core says that something failed: a Result holds either the
// value asked for or a Problem, a message a person reads, in one line. The
// message names the cause ("no such device /dev/ttyUSB3; ..."); the caller
// puts its own context in front ("cannot open the port ...: "). Nothing of
// the core throws for a failure it expects; exceptions are left to memory
// running out. The C interface turns Problems into its status codes.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace host {

struct Problem {
    std::string message;  // one line
};

// P is Problem or a type derived from it that tells the kind of fault too.
template <typename T, typename P = Problem>
class [[nodiscard]] Result {
    static_assert(std::is_base_of_v<Problem, P>, "a result's problem is a Problem");

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(P problem) : state_(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

    // Only when not ok().
    const P& problem() const { return std::get<1>(state_); }

private:
    std::variant<T, P> state_;
};

// Success with nothing to give back.
template <typename P>
class [[nodiscard]] Result<void, P> {
    static_assert(std::is_base_of_v<Problem, P>, "a result's problem is a Problem");

public:
    Result() = default;
    Result(P problem) : problem_(std::move(problem)) {}

    bool ok() const { return !problem_; }
    explicit operator bool() const { return ok(); }
    // Only when not ok().
    const P& problem() const { return *problem_; }

private:
    std::optional<P> problem_;
};

}  // namespace host
