#pragma once
// Included first in every file of the web build: the C++20 library parts that the web
// toolchain's C++ library (emscripten 3.1.6, libc++ 13) does not have yet, each built on what
// it does have. Nothing here is compiled into the desktop build.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace ranges {
struct web_compat_equal_fn {
  template <class First, class Second, class Same = std::equal_to<>>
  constexpr bool operator()(First&& first, Second&& second, Same same = {}) const {
    return std::equal(std::begin(first), std::end(first), std::begin(second), std::end(second), same);
  }
};
inline constexpr web_compat_equal_fn equal{};
}  // namespace ranges

// A thread joined when it is destroyed (no stop token). Without WebAssembly threads there is
// no second thread to start: the work runs at once on the caller's thread, which gives the
// same results for work that, like the callers', shares a queue of items between threads.
class jthread {
 public:
  jthread() noexcept = default;
  template <class Work, class... Args>
    requires(!is_same_v<remove_cvref_t<Work>, jthread>)
  explicit jthread(Work&& work, Args&&... args) {
#if defined(__EMSCRIPTEN_PTHREADS__)
    thread_ = thread(std::forward<Work>(work), std::forward<Args>(args)...);
#else
    std::invoke(std::forward<Work>(work), std::forward<Args>(args)...);
#endif
  }
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    if (thread_.joinable()) thread_.join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~jthread() {
    if (thread_.joinable()) thread_.join();
  }
  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }
  void detach() { thread_.detach(); }
  thread::id get_id() const noexcept { return thread_.get_id(); }

 private:
  thread thread_;
};

// Decimal floating-point reading as the standard's from_chars does it: no leading blanks or
// '+', "inf"/"nan" accepted, no hexadecimal, and with chars_format::fixed no exponent.
namespace web_compat {
inline const char* decimalEnd(const char* first, const char* last, bool exponent) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  auto lowerIs = [&](const char* text) {
    const char* p = at;
    for (; *text; ++text, ++p) {
      if (p == last || (*p | 0x20) != *text) return false;
    }
    return true;
  };
  if (lowerIs("infinity")) return at + 8;
  if (lowerIs("inf")) return at + 3;
  if (lowerIs("nan")) return at + 3;
  const char* digits = at;
  while (at != last && *at >= '0' && *at <= '9') ++at;
  bool any = at != digits;
  if (at != last && *at == '.') {
    const char* fraction = ++at;
    while (at != last && *at >= '0' && *at <= '9') ++at;
    any = any || at != fraction;
  }
  if (!any) return first;
  if (exponent && at != last && (*at == 'e' || *at == 'E')) {
    const char* mark = at + 1;
    if (mark != last && (*mark == '+' || *mark == '-')) ++mark;
    const char* power = mark;
    while (mark != last && *mark >= '0' && *mark <= '9') ++mark;
    if (mark != power) at = mark;
  }
  return at;
}

template <class Number>
from_chars_result readDecimal(const char* first, const char* last, Number& value, chars_format format) {
  const char* end = decimalEnd(first, last, format != chars_format::fixed);
  if (end == first) return {first, errc::invalid_argument};
  const string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const long double read = std::strtold(text.c_str(), &stop);
  if (errno == ERANGE || (std::isfinite(read) && std::fabs(read) > numeric_limits<Number>::max())) {
    return {end, errc::result_out_of_range};
  }
  value = static_cast<Number>(read);
  return {end, errc()};
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  return web_compat::readDecimal(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return web_compat::readDecimal(first, last, value, format);
}

}  // namespace std
#endif
