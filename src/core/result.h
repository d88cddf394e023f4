// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outcome of an operation that can fail: a value, or the error that took its place.
// Shaped like C++23's std::expected (which neither GCC 12 in C++20 mode nor clang 14 offers),
// so that readers and writers say "this may fail and here is why" one way.
//
//     Result<HarmonyFile, HarmonyReadError> r = ReadHarmonyFile(path);
//     if (!r) return Fail(r.error().text);
//     Use(*r);

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace quillane::core {

// The error of a failed operation, on its way into a Result.
template <class E>
struct Failure {
    E error;
};

template <class E>
Failure<std::decay_t<E>> Fail(E&& error) {
    return Failure<std::decay_t<E>>{std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    Result(const T& value) : m_state(std::in_place_index<0>, value) {}
    Result(T&& value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <class G, class = std::enable_if_t<std::is_constructible_v<E, G>>>
    Result(Failure<G> failure) : m_state(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value());
        return std::get<0>(m_state);
    }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(m_state);
    }
    T&& value() && {
        assert(has_value());
        return std::get<0>(std::move(m_state));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const {
        assert(!has_value());
        return std::get<1>(m_state);
    }
    E& error() {
        assert(!has_value());
        return std::get<1>(m_state);
    }

    template <class U>
    T value_or(U&& fallback) const& {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, E> m_state;
};

// An operation that yields nothing but may fail.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Result() = default;
    template <class G, class = std::enable_if_t<std::is_constructible_v<E, G>>>
    Result(Failure<G> failure) : m_failed(true), m_error(std::move(failure.error)) {}

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }

    const E& error() const {
        assert(m_failed);
        return m_error;
    }

private:
    bool m_failed = false;
    E m_error{};
};

}  // namespace quillane::core
