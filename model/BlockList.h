// BlockList: the records of one kind in the order they came, as the drawing keeps them. The
// storage grows in blocks of 1000 and is kept when the list shrinks, so that taking back the
// newest record and adding another reuses the slot. Its owner holds it by value and hands out
// only a const reference: the const part reads, the rest changes it.
#pragma once

#include <cstddef>
#include <exception>
#include <span>
#include <vector>

template <class T>
class BlockList {
  public:
    // ---- Reading ----
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Records the storage holds: the count rounded up to whole blocks of 1000.
    std::size_t Allocated() const { return items_.size(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const T& Last() const { return items_[static_cast<std::size_t>(count_) - 1]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + count_; }
    std::span<const T> Span() const { return {items_.data(), static_cast<std::size_t>(count_)}; }

    // ---- Changing (the owner only) ----
    T& operator[](std::size_t i) { return items_[i]; }
    std::span<T> Span() { return {items_.data(), static_cast<std::size_t>(count_)}; }
    // A fresh record at the end.
    T& Append() {
        ++count_;
        if (count_ % 1000 == 1) items_.resize(static_cast<std::size_t>(count_) + 999);
        T& e = items_[static_cast<std::size_t>(count_) - 1];
        e = T{};
        return e;
    }
    // Drops the last record; its slot stays allocated.
    void RemoveLast() {
        if (count_ > 0) --count_;
    }
    void Clear() {
        count_ = 0;
        items_.clear();
    }
    // Clears and gives the storage back.
    void Release() {
        count_ = 0;
        std::vector<T>().swap(items_);
    }
    // Makes room for more records beyond the current count, so that reading a big file does
    // not copy the records block after block. Only a hint: when the room cannot be had (a file
    // of millions of lines that begin like an entity but are none), the list grows as it is
    // filled instead.
    void ReserveMore(std::size_t more) {
        if (more == 0) return;
        try {
            items_.reserve((static_cast<std::size_t>(count_) + more + 999) / 1000 * 1000);
        } catch (const std::exception&) {
        }
    }

  private:
    std::vector<T> items_;
    int count_ = 0;
};
