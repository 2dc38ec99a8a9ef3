/*
 * Turns an address into an object one engine post later. LoadAsync queues the request with a weak
 * token for the parent's life; when the callback runs, Make checks the parent, picks a factory
 * from the process-wide list, attaches the result and hands it to the caller's function. Factories
 * are looked up at that moment, so one registered after the request can still serve it.
 */
#include "platform/services/AssetLoader.h"

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace sprout {
namespace {

struct Entry {
    std::string prefix;
    AssetLoader::Factory factory;
};

std::vector<Entry>& Factories() {
    static std::vector<Entry> f;
    return f;
}

// Numbers start at 1 because 0 means that nothing was queued.
uint64_t& NextId() {
    static uint64_t id = 1;
    return id;
}

// For "ui/button/ok", the prefix "ui/button/" beats "ui/", whatever their order of registration.
// An empty prefix matches any address and so acts as a fallback. The pointer given back is valid
// until the list next changes.
const Entry* FindFactory(std::string_view address) {
    const Entry* best = nullptr;
    for (auto& e : Factories())
        if (address.substr(0, e.prefix.size()) == e.prefix && (!best || e.prefix.size() > best->prefix.size()))
            best = &e;
    return best;
}

Object* Make(const std::string& address, Object* parent, const std::weak_ptr<const int>& parent_life) {
    // The token is tested first: a parent already freed must not be asked whether its destruction
    // is pending.
    if (parent && (parent_life.expired() || parent->IsDestroyPending())) {
        Log::Errorf("asset \"{}\": its parent was destroyed before the load finished", address);
        return nullptr;
    }
    const Entry* e = FindFactory(address);
    if (!e) {
        Log::Errorf("asset \"{}\": no such address", address);
        return nullptr;
    }
    AssetLoader::Factory f = e->factory;  // the factory may register others while it runs
    Object* made = f(address);
    if (!made) {
        Log::Errorf("asset \"{}\": could not be created", address);
        return nullptr;
    }
    if (parent) made->SetParent(parent, false);
    return made;
}

}  // namespace

void AssetLoader::RegisterFactory(std::string prefix, Factory factory) {
    for (auto& e : Factories())
        if (e.prefix == prefix) {
            e.factory = std::move(factory);
            return;
        }
    Factories().push_back({std::move(prefix), std::move(factory)});
}

uint64_t AssetLoader::LoadAsync(std::string address, Done done, Object* parent) {
    if (!Engine::HasCurrent()) {
        Log::Errorf("asset \"{}\": no engine running to complete the load", address);
        return 0;
    }
    uint64_t id = NextId()++;
    std::weak_ptr<const int> parent_life;
    if (parent) parent_life = parent->LifeToken();
    Engine::Current().Post([address = std::move(address), done = std::move(done), parent, parent_life] {
        Object* made = Make(address, parent, parent_life);
        if (done) done(made);
    });
    return id;
}

void AssetLoader::Release(Object* object) {
    if (object) Object::Destroy(object);
}

void AssetLoader::Reset() { Factories().clear(); }

}  // namespace sprout
