#pragma once
// Memory the host layer keeps: always from the host allocator (malloc), whatever the program's
// global operator new does. Game programs route operator new to their current game heap, and
// platform code runs on guest threads; anything the platform keeps beyond one call (object
// tables, queues, stored callables, names in records) uses these types so that it survives the
// game destroying its heaps.
// Module of the host layer's base; it may use only the C++ standard library.
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace host {

// Stops the program with a platform error: the host has no memory left for `size` bytes.
[[noreturn]] void hostMemoryExhausted(std::size_t size);

// Raw host memory; the program stops with a platform error when the host has none left.
// Free with hostFree.
inline void* hostAlloc(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (posix_memalign(&p, alignment, size) != 0) {
        p = nullptr;
    }
    if (p == nullptr)
        hostMemoryExhausted(size);
    return p;
}

inline void hostFree(void* p) noexcept {
    std::free(p);
}

template <class T>
struct HostAllocator {
    using value_type = T;

    HostAllocator() noexcept = default;
    template <class U>
    HostAllocator(const HostAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            hostMemoryExhausted(std::size_t(-1));
        return static_cast<T*>(hostAlloc(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { hostFree(p); }

    template <class U>
    bool operator==(const HostAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using HostVector = std::vector<T, HostAllocator<T>>;
template <class T>
using HostDeque = std::deque<T, HostAllocator<T>>;
template <class T>
using HostList = std::list<T, HostAllocator<T>>;
template <class K, class V, class Compare = std::less<K>>
using HostMap = std::map<K, V, Compare, HostAllocator<std::pair<const K, V>>>;
template <class K, class Compare = std::less<K>>
using HostSet = std::set<K, Compare, HostAllocator<K>>;
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
using HostUnorderedMap = std::unordered_map<K, V, Hash, Eq, HostAllocator<std::pair<const K, V>>>;
template <class K, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
using HostUnorderedSet = std::unordered_set<K, Hash, Eq, HostAllocator<K>>;

using HostStringBase = std::basic_string<char, std::char_traits<char>, HostAllocator<char>>;

// A string in host memory that mixes with std::string: built from one, converts to one, and
// compares with one.
class HostString : public HostStringBase {
  public:
    using HostStringBase::HostStringBase;
    HostString() = default;
    HostString(const HostStringBase& s) : HostStringBase(s) {}
    HostString(HostStringBase&& s) noexcept : HostStringBase(std::move(s)) {}
    HostString(const std::string& s) : HostStringBase(s.data(), s.size()) {}
    HostString(std::string_view s) : HostStringBase(s.data(), s.size()) {}
    HostString(const char* s) : HostStringBase(s) {}

    HostString& operator=(const std::string& s) {
        assign(s.data(), s.size());
        return *this;
    }
    HostString& operator=(std::string_view s) {
        assign(s.data(), s.size());
        return *this;
    }
    HostString& operator=(const char* s) {
        assign(s);
        return *this;
    }

    operator std::string() const { return std::string(data(), size()); }
    std::string str() const { return std::string(data(), size()); }

    friend bool operator==(const HostString& a, const HostString& b) noexcept {
        return std::string_view(a) == std::string_view(b);
    }
    friend bool operator==(const HostString& a, const std::string& b) noexcept {
        return std::string_view(a) == std::string_view(b);
    }
    friend bool operator==(const HostString& a, const char* b) noexcept {
        return std::string_view(a) == std::string_view(b);
    }
    friend bool operator==(const HostString& a, std::string_view b) noexcept {
        return std::string_view(a) == b;
    }
    friend auto operator<=>(const HostString& a, const HostString& b) noexcept {
        return std::string_view(a) <=> std::string_view(b);
    }
    friend auto operator<=>(const HostString& a, const std::string& b) noexcept {
        return std::string_view(a) <=> std::string_view(b);
    }
};

}  // namespace host

template <>
struct std::hash<host::HostString> {
    std::size_t operator()(const host::HostString& s) const noexcept {
        return std::hash<std::string_view>()(std::string_view(s));
    }
};

namespace host {

// Deletes an object made by makeHostUnique (or of a class with HOST_ALLOCATED).
struct HostDeleter {
    template <class T>
    void operator()(T* p) const noexcept {
        if (p == nullptr)
            return;
        void* block = p;
        if constexpr (std::is_polymorphic_v<T>)
            block = dynamic_cast<void*>(p);
        p->~T();
        hostFree(block);
    }
};

template <class T>
using HostUnique = std::unique_ptr<T, HostDeleter>;

template <class T, class... Args>
HostUnique<T> makeHostUnique(Args&&... args) {
    void* p = hostAlloc(sizeof(T), alignof(T));
    try {
        return HostUnique<T>(::new (p) T(std::forward<Args>(args)...));
    } catch (...) {
        hostFree(p);
        throw;
    }
}

template <class T, class... Args>
std::shared_ptr<T> makeHostShared(Args&&... args) {
    return std::allocate_shared<T>(HostAllocator<T>(), std::forward<Args>(args)...);
}

// A plain `new T` of a class that holds this in host memory (also through std::make_unique and
// the deleting destructors of derived classes). Keeps aggregates aggregates.
#define HOST_ALLOCATED                                                \
    static void* operator new(std::size_t size) {                     \
        return ::host::hostAlloc(size);                               \
    }                                                                 \
    static void* operator new(std::size_t size, std::align_val_t a) { \
        return ::host::hostAlloc(size, static_cast<std::size_t>(a));  \
    }                                                                 \
    static void* operator new(std::size_t, void* where) noexcept {    \
        return where;                                                 \
    }                                                                 \
    static void operator delete(void* p) noexcept {                   \
        ::host::hostFree(p);                                          \
    }                                                                 \
    static void operator delete(void* p, std::align_val_t) noexcept { \
        ::host::hostFree(p);                                          \
    }                                                                 \
    static void operator delete(void*, void*) noexcept {}

template <class Sig>
class HostFunction;

template <class T>
struct IsStdFunction : std::false_type {};
template <class Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};

// Like std::function, but the callable is always kept in host memory. Built implicitly from any
// callable (lambdas, function pointers, std::function), so callers written for std::function
// compile unchanged. A std::function keeps its own target where it put it; pass lambdas.
template <class R, class... Args>
class HostFunction<R(Args...)> {
  public:
    HostFunction() noexcept = default;
    HostFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, HostFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    HostFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      IsStdFunction<D>::value) {
            if (isEmpty<D>(f))
                return;
        }
        void* p = hostAlloc(sizeof(D), alignof(D));
        try {
            target_ = ::new (p) D(std::forward<F>(f));
        } catch (...) {
            hostFree(p);
            throw;
        }
        ops_ = &kOps<D>;
    }

    HostFunction(const HostFunction& o) : ops_(o.ops_) {
        if (o.target_)
            target_ = o.ops_->clone(o.target_);
    }
    HostFunction(HostFunction&& o) noexcept : target_(o.target_), ops_(o.ops_) {
        o.target_ = nullptr;
        o.ops_ = nullptr;
    }
    HostFunction& operator=(const HostFunction& o) {
        if (this != &o)
            HostFunction(o).swap(*this);
        return *this;
    }
    HostFunction& operator=(HostFunction&& o) noexcept {
        if (this != &o) {
            reset();
            std::swap(target_, o.target_);
            std::swap(ops_, o.ops_);
        }
        return *this;
    }
    HostFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, HostFunction> &&
                                       std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    HostFunction& operator=(F&& f) {
        HostFunction(std::forward<F>(f)).swap(*this);
        return *this;
    }
    ~HostFunction() { reset(); }

    explicit operator bool() const noexcept { return target_ != nullptr; }
    friend bool operator==(const HostFunction& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (target_ == nullptr)
            throw std::bad_function_call();
        return ops_->invoke(target_, std::forward<Args>(args)...);
    }

    void swap(HostFunction& o) noexcept {
        std::swap(target_, o.target_);
        std::swap(ops_, o.ops_);
    }

  private:
    template <class D>
    static bool isEmpty(const D& d) noexcept {
        return !static_cast<bool>(d);
    }
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void* (*clone)(const void*);
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    static R invokeAs(void* t, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*static_cast<D*>(t), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<D*>(t), std::forward<Args>(args)...);
    }
    template <class D>
    static void* cloneAs(const void* t) {
        void* p = hostAlloc(sizeof(D), alignof(D));
        try {
            return ::new (p) D(*static_cast<const D*>(t));
        } catch (...) {
            hostFree(p);
            throw;
        }
    }
    template <class D>
    static void destroyAs(void* t) noexcept {
        static_cast<D*>(t)->~D();
        hostFree(t);
    }
    template <class D>
    static constexpr Ops kOps{&invokeAs<D>, &cloneAs<D>, &destroyAs<D>};

    void reset() noexcept {
        if (target_)
            ops_->destroy(target_);
        target_ = nullptr;
        ops_ = nullptr;
    }

    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace host
