// Animation controllers (ui/*_animator.json, characters/*.animator.json).
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Animator.h"

using namespace sprout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    std::string error;
    if (auto c = AnimatorController::FromJsonText(fuzz::Text(data, size), "ui/fuzz_animator.json", &error)) {
        // An accepted controller must have a default state that resolves, and so must the target
        // of each transition; the abort turns a broken rule into a crash the fuzzer records with
        // its input.
        if (!c->FindState(c->default_state)) std::abort();
        for (const auto& t : c->transitions)
            if (!c->FindState(t.to)) std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    fuzz::EndInput();
    return 0;
}
