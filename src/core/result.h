// What an operation that can fail gives back: a Status (an error code of
// the OS services, 0 = success) or a Result<T> (a value, or the code of the
// failure). Both are [[nodiscard]]: a failure is looked at or passed on,
// never dropped by accident. Callers that decide to go on regardless say
// so with IgnoreFailure.
#pragma once

#include <utility>
#include <variant>

namespace os {

class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  // From an error code of the OS services (0, kOk, is success).
  constexpr Status(int code) : code_(code) {}  // NOLINT: codes convert implicitly
  static constexpr Status Ok() { return Status(); }

  constexpr bool ok() const { return code_ == 0; }
  constexpr explicit operator bool() const { return ok(); }
  constexpr int code() const { return code_; }
  friend constexpr bool operator==(Status a, Status b) { return a.code_ == b.code_; }

 private:
  int code_ = 0;
};

// A value, or the Status of the failure that left none.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: values convert implicitly
  Result(Status failure) : value_(failure) {}    // NOLINT: failures too

  bool ok() const { return std::holds_alternative<T>(value_); }
  explicit operator bool() const { return ok(); }
  Status status() const { return ok() ? Status::Ok() : std::get<Status>(value_); }
  int code() const { return status().code(); }

  T& value() & { return std::get<T>(value_); }
  const T& value() const& { return std::get<T>(value_); }
  T&& value() && { return std::get<T>(std::move(value_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Status> value_;
};

// For the places where a failure changes nothing of what happens next
// (a clean-up on the way out, a best-effort restore).
inline void IgnoreFailure(Status) {}
template <typename T>
void IgnoreFailure(const Result<T>&) {}

}  // namespace os
