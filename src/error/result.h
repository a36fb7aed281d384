#pragma once
// What a loader, a check, the compile or a generator gives back: a value, or
// the Error that kept it from being made. Result<void> is the outcome of a
// writer or a check: nothing, or the Error.
//
//   Result<Values> r = pargen::read(configuration);
//   if (!r)
//       return r.error();          // an Error converts to any Result
//   use(r.value());                // or *r, r->field
//
//   Result<void> check(…) { if (bad) return Error::of(333); return {}; }

#include <QtGlobal>

#include <optional>
#include <utility>
#include <variant>

#include "error/error.h"

template <class T>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const&
    {
        Q_ASSERT(ok());
        return std::get<0>(v_);
    }
    T& value() &
    {
        Q_ASSERT(ok());
        return std::get<0>(v_);
    }
    T&& value() &&
    {
        Q_ASSERT(ok());
        return std::get<0>(std::move(v_));
    }
    // The value, or `fallback` when there is none.
    T valueOr(T fallback) const& { return ok() ? std::get<0>(v_) : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::get<0>(std::move(v_)) : std::move(fallback); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // The error; only when !ok().
    const Error& error() const
    {
        Q_ASSERT(!ok());
        return std::get<1>(v_);
    }
    Error& error()
    {
        Q_ASSERT(!ok());
        return std::get<1>(v_);
    }

private:
    std::variant<T, Error> v_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    const Error& error() const
    {
        Q_ASSERT(!ok());
        return *error_;
    }
    Error& error()
    {
        Q_ASSERT(!ok());
        return *error_;
    }

private:
    std::optional<Error> error_;
};
