/*
 * Checks when component hooks run and how the object tree behaves as it changes. Most tests attach
 * probes that append tagged hook names to one shared list, clear that list, make a change or run
 * frames, and compare the exact sequence. Two kinds of timing matter throughout: activation hooks
 * run inside the call that causes them, while Start, Update and destruction wait for a frame. The
 * remaining tests cover world positions, the tree revision, copying with references and references
 * to destroyed objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace sprout;

namespace {

// Shared by the probes of a test, so it shows order across objects. Tests clear it midway to
// compare only what came after.
std::vector<std::string> g_calls;

struct Probe : Behaviour<Probe> {
    std::string tag;
    std::function<void(Probe&)> on_update;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override {
        g_calls.push_back(tag + ".Update");
        // Runs after the Update entry is recorded, so whatever the callback causes appears later
        // in the list.
        if (on_update) on_update(*this);
    }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Hooks that ran before the tag was set left entries starting with a dot; ".Awake" becomes
// "a.Awake". Entries of other probes already start with their tag and stay as they are. On a
// hidden object nothing has run yet, and later hooks use the tag directly.
Probe* AddProbe(Object* o, std::string tag) {
    auto* p = o->AddComponent<Probe>();
    // Awake/OnEnable ran inside AddComponent before the tag was set; relabel them.
    for (auto& c : g_calls)
        if (c.rfind(".", 0) == 0) c = tag + c;
    p->tag = std::move(tag);
    return p;
}

class Lifecycle : public ::testing::Test {
  protected:
    // Time and Log keep static state that would leak from one test into the next. The engine
    // member is constructed before this runs, so tests can create objects straight away.
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        g_calls.clear();
    }
    Engine engine;
};

TEST_F(Lifecycle, OrderOfHooksOverFramesAndDestruction) {
    Object* o = Object::Create("a");
    AddProbe(o, "a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    engine.RunFrames(2);
    // Start comes once, just before the first Update, and the second frame adds only an Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
    g_calls.clear();
    Object::Destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destruction is deferred to the end of the frame";
    engine.RunFrames(1);
    // The object still gets its Update in the frame that removes it; disabling comes before
    // destruction.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    g_calls.clear();
    engine.RunFrames(1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, ObjectCreatedHiddenWakesOnFirstShow) {
    Object* parent = Object::Create("p");
    parent->SetActive(false);
    Object* child = Object::Create("c", parent);
    AddProbe(child, "c");
    engine.RunFrames(1);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Showing the parent wakes the child inside the call, with no frame in between. Start is not
    // in the list because it waits for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    engine.RunFrames(1);
    EXPECT_EQ(g_calls.back(), "c.Update");
    g_calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake and Start run once";
    EXPECT_FALSE(child->activeSelf() == false);
}

TEST_F(Lifecycle, ComponentDisabledBeforeFirstFrameStartsWhenEnabled) {
    Object* o = Object::Create("a");
    Probe* p = AddProbe(o, "a");
    p->SetEnabled(false);
    engine.RunFrames(3);
    // Adding the component already enabled it once, hence the OnEnable and OnDisable pair. Three
    // frames pass without Start, which is held back rather than lost.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    g_calls.clear();
    p->SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DestroyDuringUpdateOfAnotherComponent) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Probe* pa = AddProbe(a, "a");
    AddProbe(b, "b");
    engine.RunFrames(1);
    g_calls.clear();
    // The probe on a updates before the one on b, so b is already marked for destruction when its
    // own turn comes.
    pa->on_update = [b](Probe&) { Object::Destroy(b); };
    engine.RunFrames(1);
    // b still updates this frame (destruction waits for the frame's end), then goes.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(engine.FindObject("b"), nullptr);
    g_calls.clear();
    // Now the object destroys itself from inside its own Update. The second frame would reveal an
    // Update that came after the destruction.
    pa->on_update = [](Probe& self) { Object::Destroy(self.gameObject()); };
    engine.RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, ParentingMovesActivationAndLookup) {
    Object* root = Object::Create("root");
    Object* hidden = Object::Create("hidden", root);
    hidden->SetActive(false);
    Object* item = Object::Create("item", root);
    AddProbe(item, "i");
    g_calls.clear();
    // The item's own flag is untouched; it goes inactive because its new parent is hidden, and
    // OnDisable follows inside the call.
    item->SetParent(hidden);
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"i.OnDisable"}));
    EXPECT_EQ(engine.FindObject("root/hidden/item"), item);
    EXPECT_EQ(item->Path(), "root/hidden/item");
    EXPECT_EQ(root->FindDescendant("item"), item);
    // Without a parent the item becomes a root, so nothing hidden is above it and its path is just
    // its name.
    item->SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(engine.FindObject("item"), item);
    hidden->SetParent(hidden);  // refused, logged
    EXPECT_EQ(hidden->parent(), root);
}

TEST_F(Lifecycle, WorldPositionIsTheWholeMatrixChainAppliedToTheLocalPosition) {
    // Scales and offsets that round, a mirrored parent, and a turned one (which takes the
    // matrices): the world position must be the product of the chain to the last bit.
    struct Node {
        glm::vec3 position, euler, scale;
    };
    // The outer list holds separate chains, each written from the root inwards. In the mirrored
    // one, with scale applied before offset, the leaf's x of 0.77 becomes -21.5 + 0.9 * 0.77 =
    // -20.807, then 640 + 20.807 = 660.807.
    const std::vector<std::vector<Node>> chains = {
        {{{0.1f, -3.7f, 0.f}, {}, {1.3f, 0.7f, 1.f}},
         {{12.345f, 0.2f, -1.f}, {}, {0.37f, 2.9f, 1.f}},
         {{-0.3f, 7.77f, 0.5f}, {}, {1.1f, 1.1f, 1.f}},
         {{3.3f, -0.01f, 0.f}, {}, {1.f, 1.f, 1.f}}},
        {{{640.f, 360.f, 0.f}, {}, {-1.f, 1.f, 1.f}}, {{-21.5f, 4.25f, 0.f}, {}, {0.9f, 0.9f, 1.f}}},
        {{{5.f, 1.f, 0.f}, {0.f, 0.f, 30.f}, {1.2f, 1.2f, 1.f}}, {{1.f, 2.f, 0.f}, {}, {0.5f, 1.5f, 1.f}}},
    };
    for (const auto& chain : chains) {
        Object* parent = nullptr;
        for (const Node& n : chain) {
            // Each node hangs under the previous one, starting from null for the root, so after
            // the loop parent is the innermost node.
            parent = Object::Create("node", parent);
            parent->transform = {n.position, n.euler, n.scale};
        }
        Object* leaf = Object::Create("leaf", parent);
        leaf->transform.local_position = {0.77f, -1.9f, 0.3f};
        const glm::vec3 expected = glm::vec3(parent->LocalToWorld() * glm::vec4(leaf->transform.local_position, 1.f));
        const glm::vec3 got = leaf->WorldPosition();
        // Exact comparison is intended: a result that differs only by rounding counts as wrong
        // here.
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        EXPECT_EQ(got.z, expected.z);
    }
}

TEST_F(Lifecycle, EveryChangeToTheHierarchyMovesItsRevision) {
    // Walkers keep what they found until the revision moves: each kind of change must move it.
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object* b = Object::Create("b", root);
    Probe* probe = AddProbe(b, "b");
    engine.RunFrames(1);
    // The entries run in this order on the same tree, so later ones rely on earlier ones: the
    // probe has to go before b, the object that carries it. The two removals run a frame because
    // destruction is deferred, and the revision is compared right after the change.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a new root", [&] { Object::Create("c"); }},
        {"a new child", [&] { Object::Create("d", a); }},
        {"a copy", [&] { Object::Instantiate(*a); }},
        {"a move under another parent", [&] { b->SetParent(a); }},
        {"a move to the root", [&] { b->SetParent(nullptr); }},
        {"a new sibling order", [&] { a->SetSiblingIndex(0); }},
        {"a new name", [&] { a->SetName("renamed"); }},
        {"a new component", [&] { AddProbe(a, "a"); }},
        {"a removed component", [&] { Object::Destroy(probe), engine.RunFrames(1); }},
        {"a removed object", [&] { Object::Destroy(b), engine.RunFrames(1); }},
    };
    for (const auto& [what, change] : changes) {
        // Read afresh for each change, so one that leaves the revision alone cannot hide behind an
        // earlier one.
        const uint64_t before = Object::TreeRevision();
        change();
        EXPECT_NE(Object::TreeRevision(), before) << what;
    }
    const uint64_t still = Object::TreeRevision();
    a->SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(Object::TreeRevision(), still) << "showing, hiding and frames are no change to the hierarchy";
}

struct Holder : Behaviour<Holder> {
    Object* target = nullptr;  // inside the copied tree
    Object* outside = nullptr;
    int value = 0;
    // Lists the object pointers so that Instantiate can redirect those that point into the copied
    // tree. The plain value is not listed and is still expected in the copy.
    void ForEachRef(RefVisitor& refs) override { refs(target, outside); }
};

TEST_F(Lifecycle, InstantiateCopiesComponentsAndRemapsInnerReferences) {
    Object* world = Object::Create("world");
    Object* tmpl = Object::Create("coin");
    Object* sparkle = Object::Create("sparkle", tmpl);
    auto* h = tmpl->AddComponent<Holder>();
    h->target = sparkle;
    h->outside = world;
    h->value = 7;
    AddProbe(sparkle, "s");
    // Hidden before copying, so the copy starts hidden and its hooks stay silent until it is
    // shown.
    tmpl->SetActive(false);
    g_calls.clear();
    Object* copy = Object::Instantiate(*tmpl, world);
    EXPECT_TRUE(g_calls.empty()) << "a copy of a hidden template stays hidden";
    copy->SetActive(true);
    // The copied probe wakes afresh although the template's probe had already woken, and it
    // carries the same tag.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_NE(hc, h);
    EXPECT_EQ(hc->value, 7);
    // The reference into the template now points at the copy's own sparkle, while the one to
    // world, outside the copied tree, is unchanged.
    EXPECT_EQ(hc->target, copy->Find("sparkle"));
    EXPECT_EQ(hc->outside, world);
    EXPECT_EQ(copy->parent(), world);
}

TEST_F(Lifecycle, RefReadsNullAfterDestruction) {
    Object* o = Object::Create("a");
    Ref<Object> ref = o;
    EXPECT_EQ(ref.get(), o);
    Object::Destroy(o);
    engine.RunFrames(1);
    // Destruction takes effect at the end of the frame, so the null is expected only after one has
    // run.
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
