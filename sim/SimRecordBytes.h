// A record as bytes, for the results the simulator's worker processes hand to their parent:
// every member the record lists in its Fields, in order, in the machine's own representation
// (numbers as they lie in memory, money as its units, lists as a count and their elements,
// nested records member by member). The parent and its workers are the same program, so the
// bytes need no names or versions; a result then costs a copy to write and to read, where a
// JSON text costs formatting and parsing every number (the parent of a run over days reads
// one result per player). Reading gives exactly the values written, and refuses (false) bytes
// that end too soon or run on.
#pragma once

#include "engine/core/JsonRecord.h"
#include "engine/core/Money.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace simbytes {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class Writer {
 public:
  std::string bytes;

  template <class T>
  void operator()(const char*, const T& value) {
    Put(value);
  }

  template <class T>
  void Put(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      Raw(&value, sizeof value);
    } else if constexpr (std::is_same_v<T, engine::Money>) {
      Put(value.units());
    } else if constexpr (IsVector<T>::value) {
      using E = typename T::value_type;
      Put(static_cast<uint64_t>(value.size()));
      if constexpr ((std::is_arithmetic_v<E> || std::is_enum_v<E>)&&!std::is_same_v<E, bool>) {
        Raw(value.data(), value.size() * sizeof(E));
      } else {
        for (const auto& element : value) Put(static_cast<const E&>(element));
      }
    } else {
      static_assert(engine::JsonRecordType<T>, "a record lists its members in Fields");
      T::Fields(value, *this);
    }
  }

 private:
  void Raw(const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); }
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // True while every value read so far was there.
  bool ok() const { return ok_; }
  // True when everything was read, and nothing is left over.
  bool done() const { return ok_ && at_ == bytes_.size(); }

  template <class T>
  void operator()(const char*, T& value) {
    Get(value);
  }

  template <class T>
  void Get(T& value) {
    if (!ok_) return;
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      Raw(&value, sizeof value);
    } else if constexpr (std::is_same_v<T, engine::Money>) {
      int64_t units = 0;
      Get(units);
      value = engine::Money::Units(units);
    } else if constexpr (IsVector<T>::value) {
      using E = typename T::value_type;
      uint64_t size = 0;
      Get(size);
      // Each element takes a byte at least: a count beyond what is left is damage.
      if (!ok_ || size > bytes_.size() - at_) {
        ok_ = false;
        return;
      }
      value.clear();
      value.resize(static_cast<size_t>(size));
      if constexpr ((std::is_arithmetic_v<E> || std::is_enum_v<E>)&&!std::is_same_v<E, bool>) {
        Raw(value.data(), value.size() * sizeof(E));
      } else {
        for (size_t i = 0; i < value.size() && ok_; ++i) {
          E element{};
          Get(element);
          value[i] = std::move(element);
        }
      }
    } else {
      static_assert(engine::JsonRecordType<T>, "a record lists its members in Fields");
      T::Fields(value, *this);
    }
  }

 private:
  void Raw(void* data, size_t size) {
    if (size > bytes_.size() - at_) {
      ok_ = false;
      return;
    }
    if (size > 0) std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
  }

  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

template <class T>
std::string ToBytes(const T& record) {
  Writer writer;
  writer.Put(record);
  return std::move(writer.bytes);
}

// False when the bytes are not one whole record of T.
template <class T>
bool FromBytes(std::string_view bytes, T& record) {
  Reader reader(bytes);
  reader.Get(record);
  return reader.done();
}

}  // namespace simbytes
