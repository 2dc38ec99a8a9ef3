#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace sprout {

// Blocks of one size from a free list, refilled a few hundred at a time: for the small records
// the engine makes and drops by the ten thousand in a life (every object, and the life token
// of every object and component), where the general allocator's work per block cost more than
// building the thing. A block given back on another thread joins that thread's list; the memory
// stays with the pool (as much as the most ever alive at once). Under the address sanitizer
// every block is a heap block of its own, so use after free is still caught.
template <size_t Size, size_t Align>
class BlockPool {
  public:
    static void* Take() {
#if defined(__SANITIZE_ADDRESS__)
        return ::operator new(kBlock, std::align_val_t(kAlign));
#else
        Free*& head = Head();
        if (!head) Refill(head);
        Free* block = head;
        head = block->next;
        return block;
#endif
    }
    static void Give(void* p) noexcept {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(p, std::align_val_t(kAlign));
#else
        Free*& head = Head();
        auto* block = static_cast<Free*>(p);
        block->next = head;
        head = block;
#endif
    }

  private:
    struct Free {
        Free* next;
    };
    static constexpr size_t kAlign = std::max(Align, alignof(Free));
    static constexpr size_t kBlock = (std::max(Size, sizeof(Free)) + kAlign - 1) / kAlign * kAlign;
    static constexpr size_t kPerChunk = 256;

    static Free*& Head() {
        thread_local Free* head = nullptr;
        return head;
    }
    static void Refill(Free*& head) {
        auto* chunk = static_cast<unsigned char*>(::operator new(kBlock* kPerChunk, std::align_val_t(kAlign)));
        for (size_t i = kPerChunk; i-- > 0;) {
            auto* block = reinterpret_cast<Free*>(chunk + i * kBlock);
            block->next = head;
            head = block;
        }
    }
};

// An allocator over BlockPool for single objects (std::allocate_shared's control blocks);
// arrays go to the general allocator.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(BlockPool<sizeof(T), alignof(T)>::Take());
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n != 1) return std::allocator<T>().deallocate(p, n);
        BlockPool<sizeof(T), alignof(T)>::Give(p);
    }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// A new life token: the shared value whose weak copies tell a reference that its object or
// component is gone.
inline std::shared_ptr<const int> NewLifeToken() { return std::allocate_shared<const int>(PoolAllocator<int>(), 0); }

}  // namespace sprout
