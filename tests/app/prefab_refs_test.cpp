// Copying a tree (Object::Instantiate) must leave no reference of a copied component pointing
// into the original tree: every Ref member of every component belongs in its ForEachRef. The
// game's real scenes are copied whole and each copied component's memory is searched for a
// Ref that still names an object or component of the original (a Ref holds its target's
// address and then the target's liveness token, a pair nothing else in memory matches).
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameDriverHarness.h"
#include "foundation/GlobalVariables.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace sprout {
namespace {

std::string TypeName(const Component& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(c.Type().name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : c.Type().name();
    std::free(name);
    return out;
}

std::string PathOf(const Object& o) { return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name(); }

// Everything of the original tree a reference could name, by address, with its liveness
// token (a Ref holds the address and then that token) and a name for the report.
struct Target {
    const void* token;
    std::string what;
};

void CollectTargets(const Object& o, std::map<const void*, Target>& out) {
    out[&o] = {o.LifeToken().lock().get(), PathOf(o)};
    for (const auto& c : o.Components())
        out[c.get()] = {c->LifeToken().lock().get(), PathOf(o) + " [" + TypeName(*c) + "]"};
    for (const Object* child : o.Children()) CollectTargets(*child, out);
}

// Walks the original and its copy side by side (a component that cannot be copied has no
// counterpart; the others keep their order) and lists every copied component's Ref that still
// points into the original.
void FindStaleRefs(const Object& original, const Object& copy, const std::map<const void*, Target>& targets,
                   std::set<std::string>& stale) {
    const auto& mine = copy.Components();
    size_t k = 0;
    for (const auto& c : original.Components()) {
        if (k >= mine.size() || mine[k]->Type() != c->Type()) continue;
        const Component* copied = mine[k++].get();
        const size_t bytes = malloc_usable_size(const_cast<Component*>(copied));
        const auto* words = reinterpret_cast<const uintptr_t*>(copied);
        for (size_t i = 0; i + 1 < bytes / sizeof(uintptr_t); ++i) {
            auto it = targets.find(reinterpret_cast<const void*>(words[i]));
            if (it == targets.end() || reinterpret_cast<const void*>(words[i + 1]) != it->second.token) continue;
            stale.insert(TypeName(*c) + " (at byte " + std::to_string(i * sizeof(uintptr_t)) + ") of " +
                         PathOf(original) + " still points at the original " + it->second.what);
        }
    }
    const auto originals = original.Children();
    const auto copies = copy.Children();
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        FindStaleRefs(*originals[i], *copies[i], targets, stale);
}

class PrefabRefs : public GameDriverHarness {
  protected:
    PrefabRefs() : GameDriverHarness("sprout-prefab-refs") {}

    // Gathers the scene's roots under one object, so references between them count as inside
    // the tree, copies it under a hidden holder (so no copy wakes up) and adds what it finds to
    // `stale_`.
    void CopyScene(sprout::Scene* scene) {
        Object* holder = Object::Create("CopyHolder");
        holder->SetActive(false);
        Object* all = Object::Create("Everything");
        for (Object* root : scene->Roots())
            if (root != holder && root != all) root->SetParent(all);
        std::map<const void*, Target> targets;
        CollectTargets(*all, targets);
        const Object* copy = Object::Instantiate(*all, holder);
        FindStaleRefs(*all, *copy, targets, stale_);
        copied_ += static_cast<int>(all->Children().size());
        Object::Destroy(holder);
        engine_.RunFrames(1);
    }

    std::set<std::string> stale_;
    int copied_ = 0;
};

TEST_F(PrefabRefs, CopyingTheGamesScenesRemapsEveryReferenceInsideTheCopy) {
    Run("wait_until scene level_0 60");
    engine_.RunFrames(30);
    CopyScene(engine_.ActiveScene());
    for (const std::string& scene : {GlobalVariables::home_scene, GlobalVariables::gift_selection_scene}) {
        engine_.LoadScene(scene);
        engine_.RunFrames(30);
        CopyScene(engine_.ActiveScene());
    }
    // Last, as the survivors gathered under a new root no longer survive a load.
    CopyScene(engine_.PersistentScene());
    EXPECT_GT(copied_, 6) << "the scenes were not built";
    std::string report;
    for (const std::string& s : stale_) report += "\n  " + s;
    EXPECT_TRUE(stale_.empty()) << "references left out of ForEachRef:" << report;
}

}  // namespace
}  // namespace sprout
