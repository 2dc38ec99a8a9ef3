// The animator controller file's reader (AnimatorController::FromJsonText, declared with the
// animator in platform/engine), here beside the JSON readers it is written with.
#include <fmt/format.h>

#include "platform/engine/Animator.h"
#include "platform/engine/JsonNesting.h"
#include "platform/services/JsonRecord.h"

namespace sprout {
namespace {

// The states that transitions and `next` name must exist.
void CheckStateNames(JsonReader& r, const AnimatorController& c) {
    if (!c.FindState(c.default_state)) r.Error("default", fmt::format("\"{}\" is not a state", c.default_state));
    for (size_t i = 0; i < c.states.size(); ++i) {
        const auto& st = c.states[i];
        if (!st.next.empty() && !c.FindState(st.next))
            r.Error(fmt::format("states[{}].next", i), fmt::format("\"{}\" is not a state", st.next));
    }
    for (size_t i = 0; i < c.transitions.size(); ++i) {
        const auto& tr = c.transitions[i];
        if (!tr.to.empty() && !c.FindState(tr.to))
            r.Error(fmt::format("transitions[{}].to", i), fmt::format("\"{}\" is not a state", tr.to));
        if (!tr.from.empty() && tr.from != "*" && !c.FindState(tr.from))
            r.Error(fmt::format("transitions[{}].from", i), fmt::format("\"{}\" is not a state", tr.from));
    }
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text, std::string_view source,
                                                                     std::string* error) {
    std::vector<JsonProblem> problems;
    JsonReader r(std::string(source), JsonFailure::Reject, [&](JsonProblem p) { problems.push_back(std::move(p)); });
    auto fail = [&]() -> std::shared_ptr<AnimatorController> {
        if (error) *error = JoinProblems(problems);
        return nullptr;
    };
    if (JsonTooDeepAt(text) != std::string_view::npos) {
        r.Error("", fmt::format("nested more than {} levels deep", kMaxJsonDepth));
        return fail();
    }
    JsonSyntaxError syntax;
    const auto json = ParseJson(text, source, &syntax);
    if (!json || !json->is_object()) {
        r.Error("", "not a JSON object");
        return fail();
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = std::string(source);
    ReadRecord(r, *json, "", *c);
    if (!c->states.empty() && !json->contains("default")) c->default_state = c->states.front().name;
    if (!c->states.empty()) CheckStateNames(r, *c);
    if (r.Rejected()) return fail();
    return c;
}

}  // namespace sprout
