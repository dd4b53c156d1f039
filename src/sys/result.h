#pragma once

#include <optional>
#include <string>
#include <utility>

namespace sys {

// Why an operating-system call failed: the errno value and, for the user, a reason in Polish.
struct Error {
    int code = 0;
    std::string reason;
};

// Success, or an error the caller must look at.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error e) : error_(std::move(e)) {}
    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

  private:
    std::optional<Error> error_;
};

// A value, or an error the caller must look at.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error e) : error_(std::move(e)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    const Error& error() const { return *error_; }

  private:
    std::optional<T> value_;
    std::optional<Error> error_;
};

// An Error for input that is refused as it stands (EINVAL): a wrong argument, a bad row of a file.
Error invalidInput(std::string reason);
// An Error from an errno value, with its Polish reason.
Error errorFromErrno(int code);
// The Polish reason for an errno value, for example "brak dostępu" for EACCES.
std::string describeErrno(int code);

}  // namespace sys
