#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sprout {

class Object;

// Creates objects from address strings, asynchronously: the result always arrives in a later
// frame through the engine's posted callbacks, never inside the request, as a real streaming
// loader would behave. Addresses are served by factories registered by prefix.
class AssetLoader {
  public:
    using Factory = std::function<Object*(std::string_view address)>;
    using Done = std::function<void(Object* made_or_null)>;

    // The factory with the longest prefix of an address makes it; a later registration with the
    // same prefix replaces the earlier one.
    static void RegisterFactory(std::string prefix, Factory factory);

    // Completes at the start of the next frame. Unknown addresses, factories that make
    // nothing and parents gone in the meantime complete with nullptr and an error log line.
    // With `parent`, the object is placed under it in its local space. The returned number
    // identifies the load (0 when it could not be queued: no engine running).
    static uint64_t LoadAsync(std::string address, Done done, Object* parent = nullptr);

    // Destroys an object this loader made (at the end of the frame, as any destroy).
    static void Release(Object* object);

    static void Reset();  // forget every factory (tests)
};

}  // namespace sprout
