// A growing array of plain records in one block of memory that grows with realloc: a large block
// gets more pages where it lies instead of having its records copied and every page touched
// again, as a vector's growth does. The statement queue of a large source is kept so.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <span>
#include <type_traits>

namespace tarnel {

template <typename T>
class RecordArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "realloc moves the records as bytes");

public:
    RecordArray() = default;
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;
    ~RecordArray() { std::free(records_); }

    void push_back(const T& record) {
        if (size_ == capacity_) grow(size_ + 1);
        new (records_ + size_++) T(record);
    }

    void append(std::span<const T> records) {
        if (records.size() > capacity_ - size_) grow(size_ + records.size());
        for (const T& record : records) new (records_ + size_++) T(record);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return records_; }
    const T* end() const { return records_ + size_; }
    T& back() { return records_[size_ - 1]; }
    operator std::span<const T>() const { return {records_, size_}; }

private:
    // Grows the capacity by half until it holds needed records: since growing copies nothing,
    // small steps cost little and leave little room unused. std::bad_alloc when memory runs out.
    void grow(std::size_t needed) {
        constexpr std::size_t most = std::numeric_limits<std::size_t>::max() / sizeof(T);
        // The first block is as large as the C library's least block of mapped pages of its own
        // (128 KiB), which grows without copies: a smaller one would be copied as it grew to that.
        // Its pages are touched only as records fill them.
        constexpr std::size_t first_capacity = std::max<std::size_t>(256, 128 * 1024 / sizeof(T));
        std::size_t capacity = capacity_ == 0 ? first_capacity : capacity_;
        while (capacity < needed) {
            if (capacity > most / 3 * 2) throw std::bad_alloc();
            capacity += capacity / 2;
        }
        void* block = std::realloc(records_, capacity * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        records_ = static_cast<T*>(block);
        capacity_ = capacity;
    }

    T* records_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tarnel
