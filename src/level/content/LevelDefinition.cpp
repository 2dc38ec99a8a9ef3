// Reads one level file (content/levels/level_N.json) into a LevelDefinition and checks it: the
// sections, their objects, cameras and widgets, and every level event's name and arguments
// against the level events' table. Called by ContentLoader at start and by the level scene.
#include "level/content/LevelDefinition.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "level/content/QuestionTable.h"

namespace sprout {

// Derives the category from the id's number. The low numbers are listed one by one because their
// groups are not contiguous: 11 is a carpet although 7 to 10 are wallpapers. NONE means the id
// belongs to no group, and ReadWidget rejects such an id as a gift.
PlaceableObjectCategory CategoryOf(PlaceableObjectID id) {
    int32_t n = ToNumber(id);
    if (n >= 1 && n <= 3) return PlaceableObjectCategory::BED;
    if (n == 4 || n == 5 || n == 11) return PlaceableObjectCategory::CARPET;
    if (n >= 7 && n <= 10) return PlaceableObjectCategory::WALLPAPER;
    // Integer division groups the remaining ids by hundreds: 200 to 299 give 2 and so HAT, 800 to
    // 899 give GIFT. Low ids not caught above, such as 6, divide to 0 and end as NONE, as does
    // anything from 900 up.
    switch (n / 100) {
        case 2:
            return PlaceableObjectCategory::HAT;
        case 3:
            return PlaceableObjectCategory::CLOTHING;
        case 4:
            return PlaceableObjectCategory::DESK;
        case 5:
            return PlaceableObjectCategory::DESK_CHAIR;
        case 6:
            return PlaceableObjectCategory::CLOCK;
        case 7:
            return PlaceableObjectCategory::BIG_BEAR;
        case 8:
            return PlaceableObjectCategory::GIFT;
        default:
            return PlaceableObjectCategory::NONE;
    }
}

// An empty list contains nothing, so a section without question numbers answers false for every
// id.
bool LevelSectionDefinition::ContainsQuestion(int32_t question_id) const {
    return std::find(question_ids.begin(), question_ids.end(), question_id) != question_ids.end();
}

// Returns the first object with exactly this name, or null. The pointer refers into `objects`, so
// it must not be kept across a change to that list.
const StagedObject* LevelSectionDefinition::FindObject(std::string_view name) const {
    for (const auto& o : objects)
        if (o.name == name) return &o;
    return nullptr;
}

// Works like FindObject but over the save-affecting widgets. The two lists are searched
// separately, so a caller that accepts either kind has to ask both, as ReadArg does for
// ObjectName.
const AffectSaveDataWidgetDefinition* LevelSectionDefinition::FindWidget(std::string_view name) const {
    for (const auto& w : affect_save_data_widgets)
        if (w.name == name) return &w;
    return nullptr;
}

namespace {

using R = ContentReader;

// The general format drops trailing zeros, so 1.50 is printed as "1.5 s" and 2.0 as "2 s".
std::string Seconds(double t) { return fmt::format("{:g} s", t); }

bool OneOf(std::string_view v, std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Quotes each entry and puts a comma before all but the first, using the still empty result to
// recognise the first one: happy and sad become "happy", "sad".
std::string Join(std::span<const std::string_view> list) {
    std::string s;
    for (auto v : list) s += (s.empty() ? "\"" : ", \"") + std::string(v) + "\"";
    return s;
}

// What the calls of one list may refer to: the props, widgets and cameras of their section.
struct SectionScope {
    // A reference, not a copy: the scope must not outlive the section, and a call is checked
    // against whatever the section holds at that moment. Cameras, objects and widgets therefore
    // have to be read before any calls.
    const LevelSectionDefinition& section;
};

// Reads a required text and accepts it only if it is in `allowed`. On a mismatch `out` still holds
// the rejected text, so callers must go by the result; ReadCalls drops such a call.
bool ReadTextArg(ContentReader& r, const Json& j, std::string_view key, const std::string& where,
                 std::span<const std::string_view> allowed, std::string_view what, std::string& out) {
    if (!r.ReadString(j, key, where, out, true)) return false;
    if (OneOf(out, allowed)) return true;
    r.Error(R::Key(where, key), "unknown " + std::string(what) + " \"" + out + "\"; expected one of " + Join(allowed));
    return false;
}

// The call's name and time at `w`; the entry point it names, or null (reported) when the call
// cannot be read at all. `ok` turns false on a bad time.
const EntryPointInfo* ReadCallHead(ContentReader& r, const Json& j, const std::string& w, EntryPointCall& call,
                                   bool& ok) {
    std::string name;
    ok = r.ReadString(j, "call", w, name, true);
    // The read stands to the left of `ok` so that it runs even when the name could not be read;
    // swapping the operands would hide a bad time behind a bad name.
    ok = r.ReadDouble(j, "time", w, call.time, true) && ok;
    // Written as a negated comparison so that NaN fails as well; isfinite() then rules out
    // infinity. Zero is allowed and means the very start of the list's clock.
    if (ok && !(call.time >= 0 && std::isfinite(call.time))) {
        r.Error(R::Key(w, "time"), "a call's time must be 0 or more seconds");
        ok = false;
    }
    // ReadString has no complaint about a string that is present but empty, so that case gets its
    // own error. A missing or non-string name falls through to the silent return below, having
    // been reported by the read itself.
    if (name.empty() && j.contains("call") && j["call"].is_string()) {
        r.Error(R::Key(w, "call"), "empty entry point name");
        return nullptr;
    }
    if (name.empty()) return nullptr;
    const EntryPointInfo* info = EntryPoints::Find(name);
    if (!info) {
        std::string known;
        // The error lists every name in the table, so a new row shows up in the message without a
        // change here.
        for (const auto& e : EntryPoints::All()) known += (known.empty() ? "" : ", ") + std::string(e.name);
        r.Error(R::Key(w, "call"), "unknown entry point \"" + name + "\"; the entry points are " + known);
        return nullptr;
    }
    call.entry_point = info->id;
    return info;
}

// Every key beside "call" and "time" is one of the entry point's arguments.
bool CheckArgNames(ContentReader& r, const Json& j, const std::string& w, const EntryPointInfo& info) {
    // Goes through all keys rather than stopping at the first stranger, so an author sees every
    // misnamed argument of a call at once. For MarkReadyToSave, for example, a key "redy" gives
    // "takes only widget, ready".
    bool ok = true;
    for (auto a = j.begin(); a != j.end(); ++a) {
        if (a.key() == "call" || a.key() == "time") continue;
        bool known =
            std::any_of(info.args.begin(), info.args.end(), [&](const ArgSpec& s) { return s.name == a.key(); });
        if (!known) {
            std::string shape;
            for (const auto& s : info.args) shape += (shape.empty() ? "" : ", ") + std::string(s.name);
            r.Error(R::Key(w, a.key()),
                    std::string(info.name) + " takes " + (shape.empty() ? "no arguments" : "only " + shape));
            ok = false;
        }
    }
    return ok;
}

// One argument into the call, checked against what the section holds.
bool ReadArg(ContentReader& r, const Json& j, const std::string& w, const ArgSpec& spec,
             const LevelSectionDefinition& sec, EntryPointCall& call) {
    // Selects the read and the check by the argument's kind and stores the value in the call field
    // that ToSignal() later reads for the same kind. A false result means the problem has been
    // reported and the call must not be used. Every read here asks for a required value; leaving
    // out an absent optional argument is up to ReadCalls.
    const std::string key(spec.name);
    switch (spec.kind) {
        case ArgKind::CameraIndex:
            if (!r.ReadInt(j, key, w, call.camera, true)) return false;
            // The sign is tested before the cast, since a negative index would turn into a huge
            // unsigned number. With two cameras, 0 and 1 pass and 2 is reported.
            if (call.camera >= 0 && static_cast<size_t>(call.camera) < sec.cameras.size()) return true;
            r.Error(R::Key(w, key), fmt::format("camera index {} does not exist; the section has {} camera(s), "
                                                "indexed from 0",
                                                call.camera, sec.cameras.size()));
            return false;
        case ArgKind::ObjectName:
            if (!r.ReadString(j, key, w, call.object, true)) return false;
            // Save-affecting widgets count as objects here, so ShowObject, HideObject and Wear can
            // name a gift as well as a prop.
            if (sec.FindObject(call.object) || sec.FindWidget(call.object)) return true;
            r.Error(R::Key(w, key), "unknown object \"" + call.object +
                                        "\"; name it in this section's objects or affect_save_data_widgets");
            return false;
        case ArgKind::WidgetName:
            if (!r.ReadString(j, key, w, call.object, true)) return false;
            // Stricter than ObjectName: a plain prop is refused, because this kind stands for a
            // widget that changes save data.
            if (sec.FindWidget(call.object)) return true;
            r.Error(R::Key(w, key), "unknown save-affecting widget \"" + call.object +
                                        "\"; name it in this section's affect_save_data_widgets");
            return false;
        case ArgKind::Int:
            return r.ReadInt(j, key, w, call.amount, true);
        case ArgKind::Bool:
            return r.ReadBool(j, key, w, call.flag, true);
        case ArgKind::Reaction:
            return ReadTextArg(r, j, key, w, EntryPoints::Reactions(), "reaction", call.text);
        case ArgKind::ChildExpression:
            return ReadTextArg(r, j, key, w, EntryPoints::ChildExpressions(), "child expression", call.text);
        case ArgKind::MotherExpression:
            return ReadTextArg(r, j, key, w, EntryPoints::MotherExpressions(), "mother expression", call.text);
        case ArgKind::ChildAnimation:
            return r.ReadEnum(j, key, w, call.animation, true);
        case ArgKind::MotherAnimation:
            return r.ReadEnum(j, key, w, call.mothers_reaction, true);
        case ArgKind::LayerList: {
            auto v = j.find(key);
            // `good` guards the loop as well as the result: when the key is absent `v` is the end
            // iterator and must not be dereferenced. One empty or non-string entry rejects the
            // whole list.
            bool good = v != j.end() && v->is_array() && !v->empty();
            for (size_t i = 0; good && i < v->size(); ++i)
                good = (*v)[i].is_string() && !(*v)[i].get<std::string>().empty();
            if (!good) {
                r.Error(R::Key(w, key), "expected a non-empty list of render layer names");
                return false;
            }
            // Converted only after each entry is known to be a string, as the JSON library throws
            // on a conversion from another type.
            call.layers = v->get<std::vector<std::string>>();
            return true;
        }
        case ArgKind::ArtPath:
            // ReadArtPath has no parameter for a required field, so absence has to be caught
            // before it is called.
            if (!j.contains(key)) {
                r.Error(w, "missing field \"" + key + "\" (a picture below content/art)");
                return false;
            }
            return r.ReadArtPath(j, key, w, call.art);
        case ArgKind::Metres:
            if (!r.ReadDouble(j, key, w, call.metres, true)) return false;
            // The bounds are exclusive at 0 and inclusive at 3: 0 fails, 0.2 and 3 pass, 3.1
            // fails. NaN fails both comparisons and is reported too.
            if (call.metres > 0 && call.metres <= 3) return true;
            r.Error(R::Key(w, key),
                    fmt::format("{:g} metres; a held thing's height is more than 0 and at most 3", call.metres));
            return false;
    }
    return true;
}

// Reads the list under `key` into calls sorted by time. An absent key is a valid empty list. A
// call with any problem is reported and left out while its neighbours are still read, so the
// result can be shorter than the authored list, and callers that need to know what was authored
// must look at the JSON.
std::vector<EntryPointCall> ReadCalls(ContentReader& r, const Json& owner, std::string_view key,
                                      const std::string& where, const SectionScope& scope) {
    std::vector<EntryPointCall> calls;
    auto it = owner.find(key);
    if (it == owner.end()) return calls;
    std::string list_where = R::Key(where, key);
    if (!it->is_array()) {
        r.Error(list_where, "expected a list of calls");
        return calls;
    }
    const auto& sec = scope.section;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& j = (*it)[i];
        std::string w = R::Index(list_where, i);
        if (!r.ExpectObject(j, w)) continue;
        EntryPointCall call;
        // The place is recorded before anything can fail and before sorting, so it keeps pointing
        // at the authored position even when the call moves in the list.
        call.where = r.file() + ": " + w;
        bool ok = true;
        const EntryPointInfo* info = ReadCallHead(r, j, w, call, ok);
        if (!info) continue;
        // As in ReadCallHead, the new check comes first in the `&&`, here and in the loop below,
        // so each one runs and reports even after an earlier failure.
        ok = CheckArgNames(r, j, w, *info) && ok;
        // An absent optional argument is skipped so that its default stands; an absent required
        // one is still passed on, so that ReadArg reports it.
        for (const ArgSpec& spec : info->args)
            if (j.contains(std::string(spec.name)) || spec.required) ok = ReadArg(r, j, w, spec, sec, call) && ok;
        // This call names no camera in its arguments, so the dependence on the section's police
        // point camera cannot be caught by ReadArg and is checked on its own.
        if (call.entry_point == EntryPoint::PoliceJailShout && sec.police_point_virtual_camera < 0) {
            r.Error(R::Key(w, "call"),
                    "PoliceJailShout shakes the police point camera, but the section has no "
                    "police_point_virtual_camera");
            ok = false;
        }
        if (ok) calls.push_back(std::move(call));
    }
    // The sort is stable, so calls with equal times keep their file order: two calls at 1 s run as
    // written. Has() and CheckTearsOnSadFaces() both depend on the time order made here.
    std::stable_sort(calls.begin(), calls.end(),
                     [](const EntryPointCall& a, const EntryPointCall& b) { return a.time < b.time; });
    return calls;
}

// Tears belong to the sad and crying faces: a list of calls that sets another face and then
// plays the tears (or the other way round) would draw them over a smile or a surprise.
void CheckTearsOnSadFaces(ContentReader& r, const std::vector<EntryPointCall>& calls, const std::string& where) {
    // Replays the calls in time order, tracking the face and whether tears run. "happy" at 1 s
    // followed by PlayTears at 2 s is reported; "sad" followed by PlayTears is accepted.
    auto sad = [](std::string_view face) { return face == "sad" || face == "crying" || face == "bawling"; };
    std::string face;  // the latest face set, "" before any
    bool tears = false;
    for (const EntryPointCall& c : calls) {
        if (c.entry_point == EntryPoint::MainCharacterSetExpression) {
            face = c.text;
            // Setting a face decides the tears anew, whatever an earlier PlayTears asked for.
            // Crying at 1 s and happy at 3 s is therefore fine, and plain "sad" shows no tears
            // until PlayTears turns them on.
            tears = face == "crying" || face == "bawling";  // every other face stops them
        } else if (c.entry_point == EntryPoint::MainCharacterPlayTears) {
            tears = c.flag;
        } else {
            // Other calls change neither face nor tears; skipping them keeps one clash from being
            // reported again at each later call.
            continue;
        }
        // Tears before any face call are let through, because the face the child has at that point
        // is not known from the list.
        if (tears && !face.empty() && !sad(face))
            r.Error(where, fmt::format("tears at {} over the \"{}\" face; tears go with the sad, crying or bawling "
                                       "faces only",
                                       Seconds(c.time), face));
    }
}

// Tells whether the list holds at least one of the given calls. As ReadCalls sorts by time, the
// first match is also the earliest, and its time goes to `first_time`; without a match that
// variable is left as it was.
bool Has(const std::vector<EntryPointCall>& calls, std::initializer_list<EntryPoint> any,
         double* first_time = nullptr) {
    for (const auto& c : calls) {
        if (std::find(any.begin(), any.end(), c.entry_point) != any.end()) {
            if (first_time) *first_time = c.time;
            return true;
        }
    }
    return false;
}

void ReadCamera(ContentReader& r, const Json& j, const std::string& w, CameraDefinition& cam) {
    // A malformed camera keeps its default values, but its slot in the section's list remains, so
    // later cameras keep their indexes.
    if (!r.ExpectObject(j, w)) return;
    r.CheckKeys(j, w, {"name", "position", "ortho_size", "noise_amplitude", "priority", "look_at"});
    r.ReadString(j, "name", w, cam.name, false);
    r.ReadVec3(j, "position", w, cam.position, false);
    // The negated comparison also turns away NaN, which `<= 0` would let pass.
    if (r.ReadFloat(j, "ortho_size", w, cam.ortho_size, false) && !(cam.ortho_size > 0))
        r.Error(R::Key(w, "ortho_size"), "must be more than 0");
    r.ReadFloat(j, "noise_amplitude", w, cam.noise_amplitude, false);
    r.ReadInt(j, "priority", w, cam.priority, false);
    r.ReadString(j, "look_at", w, cam.look_at, false);
}

// Reads one camera role and checks it against `count`, the number of cameras in the section. For
// an optional role -1 means no such camera; for a required role -1 is an error like any other
// index out of range.
void ReadCameraIndex(ContentReader& r, const Json& j, std::string_view key, const std::string& w, int32_t& out,
                     bool required, size_t count) {
    if (!r.ReadInt(j, key, w, out, required)) return;
    if (!required && out == -1) return;
    if (out < 0 || static_cast<size_t>(out) >= count)
        r.Error(R::Key(w, key), fmt::format("camera index {} does not exist; the section has {} camera(s), "
                                            "indexed from 0",
                                            out, count));
}

// Calls read(element, where) for each object in the list under `key` (none when the key is
// absent); a value that is no list, or an element that is no object, is an error.
template <typename Read>
void ReadObjectList(ContentReader& r, const Json& j, const std::string& w, const char* key, const char* what,
                    Read&& read) {
    // Bad elements are skipped, not replaced, so what `read` collects may be shorter than the JSON
    // list. The path given to `read` uses the JSON index and stays right even then.
    auto list = j.find(key);
    if (list == j.end()) return;
    if (!list->is_array()) {
        r.Error(R::Key(w, key), std::string("expected a list of ") + what);
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = R::Index(R::Key(w, key), i);
        const Json& element = (*list)[i];
        if (r.ExpectObject(element, where)) read(element, where);
    }
}

void ReadWidget(ContentReader& r, const Json& j, const std::string& w, AffectSaveDataWidgetDefinition& wd) {
    // The allowed keys cover both widget types. A key that belongs to the other type is caught in
    // the branches below instead, where the message can say which type it goes with.
    r.CheckKeys(
        j, w,
        {"name", "type", "action", "placeable_definition", "wallpaper_type", "art", "position", "scale", "visible"});
    r.ReadString(j, "name", w, wd.name, true);
    std::string type;
    if (r.ReadString(j, "type", w, type, true)) {
        if (type == "PlaceableObjectAffectSaveDataWidget") {
            wd.type = AffectSaveDataWidgetDefinition::Type::PlaceableObject;
            r.ReadEnum(j, "action", w, wd.placeable_action, true);
            if (j.contains("wallpaper_type"))
                r.Error(R::Key(w, "wallpaper_type"), "belongs to a WallPaperAffectSaveDataWidget");
            auto pd = j.find("placeable_definition");
            std::string pw = R::Key(w, "placeable_definition");
            if (pd == j.end()) {
                r.Error(pw, "missing field ({\"object_id\": ...})");
            } else if (r.ExpectObject(*pd, pw)) {
                r.CheckKeys(*pd, pw, {"object_id", "object_category"});
                // The id alone decides the category; an authored object_category is optional and
                // serves only as a cross-check. An id in the 200s marked BED is reported as a HAT
                // item.
                if (r.ReadEnum(*pd, "object_id", pw, wd.object_id, true)) {
                    PlaceableObjectCategory derived = CategoryOf(wd.object_id);
                    if (derived == PlaceableObjectCategory::NONE) {
                        r.Error(R::Key(pw, "object_id"), ToString(wd.object_id) + " is not an item that can be given");
                    } else if (r.ReadEnum(*pd, "object_category", pw, wd.object_category, false) &&
                               wd.object_category != derived) {
                        r.Error(R::Key(pw, "object_category"), ToString(wd.object_id) + " is a " + ToString(derived) +
                                                                   " item, not " + ToString(wd.object_category));
                    }
                    // Stored after the check, so a wrong authored category never survives in the
                    // definition.
                    wd.object_category = derived;
                }
            }
        } else if (type == "WallPaperAffectSaveDataWidget") {
            wd.type = AffectSaveDataWidgetDefinition::Type::WallPaper;
            r.ReadEnum(j, "action", w, wd.wallpaper_action, true);
            r.ReadEnum(j, "wallpaper_type", w, wd.wallpaper_type, true);
            if (j.contains("placeable_definition"))
                r.Error(R::Key(w, "placeable_definition"), "belongs to a PlaceableObjectAffectSaveDataWidget");
        } else {
            r.Error(R::Key(w, "type"), "unknown widget type \"" + type +
                                           "\"; expected \"PlaceableObjectAffectSaveDataWidget\" or "
                                           "\"WallPaperAffectSaveDataWidget\"");
        }
    }
    // These fields are common to both widget types and are read even if the type was bad, so their
    // errors come out in the same run.
    r.ReadArtPath(j, "art", w, wd.art);
    r.ReadVec3(j, "position", w, wd.position, false);
    r.ReadFloat(j, "scale", w, wd.scale, false);
    r.ReadBool(j, "visible", w, wd.visible, false);
}

// Fills one answer from the level file. An inline question authors its texts and impacts here; a
// question from the table may give only the answer's behaviour. The fields after the branch are
// read the same way in both cases, and the answer's own calls are checked against the props and
// cameras in `scope`.
void ReadAnswerFields(ContentReader& r, const Json& j, const std::string& w, ChoiceData& c, bool inline_question,
                      const SectionScope& scope) {
    if (inline_question) {
        r.CheckKeys(j, w,
                    {"choice_text", "brain_impact", "heart_impact", "moral_impact", "choice_image", "choice_type",
                     "invoke_mothers_reaction", "mothers_reaction", "use_auto_main_character_reaction", "m_MyEvent"});
        r.ReadString(j, "choice_text", w, c.choice_text, true);
        // The contains() test keeps a missing text from being reported twice, since the required
        // read has already reported that.
        if (c.choice_text.empty() && j.contains("choice_text")) r.Error(R::Key(w, "choice_text"), "empty answer text");
        r.ReadFloat(j, "brain_impact", w, c.brain_impact, false);
        r.ReadFloat(j, "heart_impact", w, c.heart_impact, false);
        r.ReadFloat(j, "moral_impact", w, c.moral_impact, false);
    } else {
        // Table-owned fields get a message that says where to set them. They stay in the key list
        // below so that CheckKeys does not also complain about the same keys.
        for (auto key : {"choice_text", "brain_impact", "heart_impact", "moral_impact"})
            if (j.contains(key))
                r.Error(R::Key(w, key),
                        "comes from the question table for this question; set it there (or give "
                        "the question a main_topic to author it here)");
        r.CheckKeys(j, w,
                    {"choice_text", "brain_impact", "heart_impact", "moral_impact", "choice_image", "choice_type",
                     "invoke_mothers_reaction", "mothers_reaction", "use_auto_main_character_reaction", "m_MyEvent"});
    }
    r.ReadArtPath(j, "choice_image", w, c.choice_image);
    r.ReadEnum(j, "choice_type", w, c.choice_type, false);
    r.ReadBool(j, "invoke_mothers_reaction", w, c.invoke_mothers_reaction, false);
    r.ReadEnum(j, "mothers_reaction", w, c.mothers_reaction, false);
    r.ReadBool(j, "use_auto_main_character_reaction", w, c.use_auto_main_character_reaction, false);
    c.m_MyEvent = ReadCalls(r, j, "m_MyEvent", w, scope);
}

// An answer without the mother's reaction must carry the level on by itself.
void CheckOwnEvents(ContentReader& r, const Json& j, const std::string& w, const ChoiceData& c) {
    // Looks at the JSON, not at `c.m_MyEvent`, because ReadCalls leaves out broken calls: a list
    // whose only call is misspelt is authored, yet arrives empty.
    bool authored_events = j.contains("m_MyEvent") && j["m_MyEvent"].is_array() && !j["m_MyEvent"].empty();
    // The mother's reaction and own events exclude each other, so authored events beside it are an
    // error rather than being silently ignored. With the reaction on and no events there is
    // nothing left to check.
    if (c.invoke_mothers_reaction) {
        if (authored_events)
            r.Error(R::Key(w, "m_MyEvent"),
                    "never runs, because invoke_mothers_reaction is true; set it to false "
                    "to run these events instead of the mother's reaction");
        return;
    }
    if (!authored_events) {
        if (!j.contains("m_MyEvent"))
            r.Error(w, "invoke_mothers_reaction is false but the answer has no m_MyEvent; the level would stop here");
        return;
    }
    using E = EntryPoint;
    if (Has(c.m_MyEvent, {E::LoadJailScene})) {
        // The scene it loads is not part of this game: the level would end on a blank screen.
        r.Error(R::Key(w, "m_MyEvent"),
                "LoadJailScene loads the scene \"jail_scene\", which this game does not have; end the answer with "
                "ForceFail or TriggerGoToNextLevelSection instead");
        return;
    }
    double go_on = 0;
    bool ends = Has(c.m_MyEvent, {E::ForceFail, E::LoadJailScene});
    bool mother = Has(c.m_MyEvent, {E::InvokeMothersReaction});
    // `go_on` receives the time of the earliest TriggerGoToNextLevelSection and means something
    // only when `next` is true.
    bool next = Has(c.m_MyEvent, {E::TriggerGoToNextLevelSection}, &go_on);
    // Works on the calls that survived ReadCalls, so a misspelt TriggerGoToNextLevelSection can
    // bring this error in addition to its own.
    if (!ends && !mother && !next) {
        r.Error(R::Key(w, "m_MyEvent"),
                "never goes on: call TriggerGoToNextLevelSection (or InvokeMothersReaction, "
                "ForceFail, LoadJailScene)");
        return;
    }
    // The timing matters only when the events go on by themselves; with the mother's reaction or a
    // forced fail in the list, the order of impacts and section change is not judged here.
    if (next && !mother && !ends) {
        double affect = 0;
        bool impacts = c.brain_impact != 0 || c.heart_impact != 0 || c.moral_impact != 0;
        // With AffectStatus at 2 s the change of section may come at 2.6 s or later; 2.5 s is
        // reported. This holds even for an answer whose impacts are all zero, while leaving out
        // the status call is reported only when some impact is nonzero.
        if (!Has(c.m_MyEvent, {E::AffectStatus, E::TriggerAffectStatus}, &affect)) {
            if (impacts)
                r.Error(R::Key(w, "m_MyEvent"),
                        "the answer's impacts are never applied: call AffectStatus or "
                        "TriggerAffectStatus before TriggerGoToNextLevelSection");
        } else if (go_on < affect + 0.6) {
            // The three meters are shown 0.3 s apart; asking earlier tests the meters before they change.
            r.Error(R::Key(w, "m_MyEvent"), "TriggerGoToNextLevelSection at " + Seconds(go_on) +
                                                " comes before the impacts started at " + Seconds(affect) +
                                                " are applied (they take 0.6 s)");
        }
    }
}

// Reads the section's question from one of two sources: inline when main_topic is present,
// otherwise the question table row with the same UID. Answers are read first, the row's texts and
// impacts are merged in next, and each answer's own events are judged last. The section's cameras,
// objects and widgets must already be filled, as the answers' calls refer to them.
void ReadQuestion(ContentReader& r, const Json& sj, const std::string& sw, const QuestionTable& table,
                  LevelSectionDefinition& sec) {
    std::string w = R::Key(sw, "choices_data");
    auto it = sj.find("choices_data");
    if (it == sj.end()) {
        r.Error(w, "missing field (the section's question)");
        return;
    }
    const Json& q = *it;
    if (!r.ExpectObject(q, w)) return;
    r.CheckKeys(q, w, {"UID", "question_id", "main_topic", "data"});
    QuestionData& question = sec.choices_data;
    r.ReadString(q, "UID", w, question.UID, true);
    if (r.ReadInt(q, "question_id", w, question.question_id, true) && question.question_id < 1)
        r.Error(R::Key(w, "question_id"), "question numbers start at 1 within a level");
    // The presence of the key decides, not its text, so an empty main_topic still counts as inline
    // and gets the error about an empty question.
    bool inline_question = q.contains("main_topic");
    const QuestionTable::Row* row = nullptr;
    if (inline_question) {
        r.ReadString(q, "main_topic", w, question.main_topic, true);
        if (question.main_topic.empty()) r.Error(R::Key(w, "main_topic"), "empty question text");
        // A UID must have a single source of text; a question found in both places would leave it
        // unclear which one counts.
        if (!question.UID.empty() && table.Find(question.UID))
            r.Error(R::Key(w, "UID"), "duplicate UID " + question.UID + ": it is also on line " +
                                          std::to_string(table.Find(question.UID)->line) + " of " + table.source +
                                          "; give the question either a table row or a main_topic here");
    } else if (!question.UID.empty()) {
        row = table.Find(question.UID);
        // `row` stays null for an unknown UID, which switches off the count check and the merge
        // below while the answers are still read for their own errors.
        if (!row) r.Error(R::Key(w, "UID"), "no question " + question.UID + " in " + table.source);
    }

    auto d = q.find("data");
    std::string dw = R::Key(w, "data");
    // Stays 0 when `data` is absent or not a list, which keeps the answer loop from touching an
    // iterator that has no list behind it.
    size_t authored = 0;
    if (d != q.end() && !d->is_array()) {
        r.Error(dw, "expected a list of answers");
    } else if (d != q.end()) {
        authored = d->size();
    } else if (inline_question) {
        r.Error(dw, "missing field (the answers)");
    }
    if (inline_question && (authored < 1 || authored > 4))
        r.Error(dw, fmt::format("{} answers; a question has 1 to 4", authored));
    // A table question may list fewer answers than its row, as only those with special behaviour
    // need an entry. With a row of 3, listing 2 is fine and listing 4 is an error.
    if (row && authored > static_cast<size_t>(row->answer_count))
        r.Error(dw, fmt::format("lists {} answers but the question table row of {} (line {}) gives {}; the extra ones "
                                "would be dropped",
                                authored, question.UID, row->line, row->answer_count));

    SectionScope scope{sec};
    question.data.resize(std::min<size_t>(authored, 4));
    // Runs parallel to question.data, with null marking an answer that has no JSON object of its
    // own. The pointers refer into the parsed document, which outlives this function's use of
    // them.
    std::vector<const Json*> answer_json(question.data.size(), nullptr);
    for (size_t i = 0; i < question.data.size(); ++i) {
        const Json& a = (*d)[i];
        std::string aw = R::Index(dw, i);
        if (!r.ExpectObject(a, aw)) continue;
        answer_json[i] = &a;
        ReadAnswerFields(r, a, aw, question.data[i], inline_question, scope);
    }
    if (row) {
        // The table supplies texts and impacts; the level file only the per-answer behaviour.
        std::string uid = question.UID;
        ExtractQuestionData(question, row->text);
        // The UID is put back after the extraction, so the question keeps the one by which the
        // level file looked it up.
        question.UID = uid;
        // The extraction may change the number of answers, so the parallel list follows; added
        // entries are null and have no events to check.
        answer_json.resize(question.data.size(), nullptr);
    }
    // Has to come after the merge: CheckOwnEvents looks at the impacts, which for a table question
    // arrive only with the row.
    for (size_t i = 0; i < question.data.size(); ++i) {
        if (answer_json[i]) CheckOwnEvents(r, *answer_json[i], R::Index(dw, i), question.data[i]);
    }
}

// The section's number, its question list, its switches and its backdrop.
void ReadSectionHeader(ContentReader& r, const Json& j, const std::string& w, int32_t level_index,
                       LevelSectionDefinition& sec) {
    // This is the one check of the section's top-level keys, so it names those that the other
    // section readers use as well. A new section field has to be added here along with its reader.
    r.CheckKeys(j, w,
                {"level_index", "question_ids", "activate_status_widget", "activate_home_button",
                 "transition_time_between_level_instances", "stage", "cameras", "default_virtual_camera",
                 "mother_virtual_camera", "question_virtual_camera", "police_virtual_camera",
                 "police_point_virtual_camera", "main_character", "mother_widget", "objects",
                 "affect_save_data_widgets", "choices_data", "activate_level_events"});
    // The section repeats the level's index, and the two must agree; the value compared with comes
    // from the root of the same file.
    if (r.ReadInt(j, "level_index", w, sec.level_index, true) && sec.level_index != level_index)
        r.Error(R::Key(w, "level_index"), fmt::format("section level_index {} differs from the level's {}; every "
                                                      "section of a level has the level's index",
                                                      sec.level_index, level_index));
    auto ids = j.find("question_ids");
    // An empty list passes here, but CheckQuestionNumbers then reports that the section's own
    // question is missing from it.
    if (ids == j.end() || !ids->is_array()) {
        r.Error(R::Key(w, "question_ids"), "missing list of the question numbers this section asks");
    } else {
        for (size_t i = 0; i < ids->size(); ++i) {
            // Only JSON integers count: 2 is taken, while 2.0 and "2" are reported and skipped,
            // and the rest of the list is still read.
            if (!(*ids)[i].is_number_integer()) {
                r.Error(R::Index(R::Key(w, "question_ids"), i), "expected a whole number");
                continue;
            }
            sec.question_ids.push_back((*ids)[i].get<int32_t>());
        }
    }
    r.ReadBool(j, "activate_status_widget", w, sec.activate_status_widget, false);
    r.ReadBool(j, "activate_home_button", w, sec.activate_home_button, false);
    if (r.ReadFloat(j, "transition_time_between_level_instances", w, sec.transition_time_between_level_instances,
                    false) &&
        !(sec.transition_time_between_level_instances >= 0))
        r.Error(R::Key(w, "transition_time_between_level_instances"), "must be 0 or more seconds");
    r.ReadArtPath(j, "stage", w, sec.stage);
}

// The cameras and which of them are the section's main, mother and question views.
void ReadSectionCameras(ContentReader& r, const Json& j, const std::string& w, LevelSectionDefinition& sec) {
    // The cameras come first because the role indexes below are checked against their number. If
    // the list is missing or empty the count is 0, so the required roles are reported along with
    // it.
    auto cams = j.find("cameras");
    if (cams == j.end() || !cams->is_array() || cams->empty()) {
        r.Error(R::Key(w, "cameras"), "a section needs a list of one or more cameras");
    } else {
        // One slot per JSON entry is made up front, so index 2 means the third authored camera
        // even if the second one was malformed.
        sec.cameras.resize(cams->size());
        for (size_t c = 0; c < cams->size(); ++c)
            ReadCamera(r, (*cams)[c], R::Index(R::Key(w, "cameras"), c), sec.cameras[c]);
    }
    // Every section needs a default and a mother view; the question and police views may be -1 for
    // none.
    ReadCameraIndex(r, j, "default_virtual_camera", w, sec.default_virtual_camera, true, sec.cameras.size());
    ReadCameraIndex(r, j, "mother_virtual_camera", w, sec.mother_virtual_camera, true, sec.cameras.size());
    ReadCameraIndex(r, j, "question_virtual_camera", w, sec.question_virtual_camera, false, sec.cameras.size());
    ReadCameraIndex(r, j, "police_virtual_camera", w, sec.police_virtual_camera, false, sec.cameras.size());
    ReadCameraIndex(r, j, "police_point_virtual_camera", w, sec.police_point_virtual_camera, false, sec.cameras.size());
}

// The props and the level gifts; returns their names, which the cameras and the child may look at.
std::set<std::string> ReadSectionObjects(ContentReader& r, const Json& j, const std::string& w,
                                         LevelSectionDefinition& sec) {
    // Props and widgets share one set of names, because calls and look-at targets refer to either
    // by name alone. A prop and a gift both called "hat" would be ambiguous and are reported.
    std::set<std::string> names;
    // Only reports; an element with a bad name is still added to the section. insert() gives false
    // in `second` when the name was already there, so the second user of a name gets the error.
    auto add_name = [&](const std::string& name, const std::string& where) {
        if (name.empty()) {
            r.Error(R::Key(where, "name"), "an object needs a name");
        } else if (!names.insert(name).second) {
            r.Error(R::Key(where, "name"), "duplicate object name \"" + name + "\" in this section");
        }
    };
    ReadObjectList(r, j, w, "objects", "objects", [&](const Json& oj, const std::string& ow) {
        StagedObject so;
        r.CheckKeys(oj, ow, {"name", "art", "position", "scale", "visible", "in_front"});
        r.ReadString(oj, "name", ow, so.name, true);
        r.ReadArtPath(oj, "art", ow, so.art);
        r.ReadVec3(oj, "position", ow, so.position, false);
        r.ReadFloat(oj, "scale", ow, so.scale, false);
        r.ReadBool(oj, "visible", ow, so.visible, false);
        r.ReadBool(oj, "in_front", ow, so.in_front, false);
        add_name(so.name, ow);
        sec.objects.push_back(std::move(so));
    });
    ReadObjectList(r, j, w, "affect_save_data_widgets", "widgets", [&](const Json& oj, const std::string& ow) {
        AffectSaveDataWidgetDefinition wd;
        ReadWidget(r, oj, ow, wd);
        add_name(wd.name, ow);
        sec.affect_save_data_widgets.push_back(std::move(wd));
    });

    return names;
}

// What the cameras look at, where the child and the mother stand.
void ReadSectionCharacters(ContentReader& r, const Json& j, const std::string& w, const std::set<std::string>& names,
                           LevelSectionDefinition& sec) {
    // The child and the mother can be looked at without being listed as objects, so their two
    // fixed names are accepted beside the collected ones.
    auto look_at_known = [&](const std::string& name) {
        return name == "main_character" || name == "mother_widget" || names.count(name) > 0;
    };
    // A separate pass from ReadCamera, since the names a camera may look at are known only after
    // the objects and widgets have been read.
    for (size_t c = 0; c < sec.cameras.size(); ++c)
        if (!sec.cameras[c].look_at.empty() && !look_at_known(sec.cameras[c].look_at))
            r.Error(R::Key(R::Index(R::Key(w, "cameras"), c), "look_at"),
                    "unknown object \"" + sec.cameras[c].look_at + "\"");

    // Both characters' blocks are optional; without one the section keeps the default placement.
    if (auto mc = j.find("main_character"); mc != j.end()) {
        std::string mw = R::Key(w, "main_character");
        if (r.ExpectObject(*mc, mw)) {
            r.CheckKeys(*mc, mw, {"position", "character_state", "starting_animation_state", "look_at_target"});
            r.ReadVec3(*mc, "position", mw, sec.main_character.position, false);
            r.ReadEnum(*mc, "character_state", mw, sec.main_character.character_state, false);
            r.ReadEnum(*mc, "starting_animation_state", mw, sec.main_character.starting_animation_state, false);
            if (r.ReadString(*mc, "look_at_target", mw, sec.main_character.look_at_target, false) &&
                !look_at_known(sec.main_character.look_at_target))
                r.Error(R::Key(mw, "look_at_target"), "unknown object \"" + sec.main_character.look_at_target + "\"");
            // This state makes no sense without something to look at, a rule between two fields
            // that neither read can check alone.
            if (sec.main_character.character_state == CharacterState::look_for_target &&
                sec.main_character.look_at_target.empty())
                r.Error(mw, "character_state look_for_target needs a look_at_target");
        }
    }
    if (auto mo = j.find("mother_widget"); mo != j.end()) {
        std::string mw = R::Key(w, "mother_widget");
        if (r.ExpectObject(*mo, mw)) {
            r.CheckKeys(*mo, mw, {"off_screen_position", "on_screen_position"});
            r.ReadVec3(*mo, "off_screen_position", mw, sec.mother_widget.off_screen_position, false);
            r.ReadVec3(*mo, "on_screen_position", mw, sec.mother_widget.on_screen_position, false);
        }
    }
}

// The question and the staging calls that ask it.
void ReadSectionStaging(ContentReader& r, const Json& j, const std::string& w, const QuestionTable& questions,
                        LevelSectionDefinition& sec) {
    // Runs last of the section readers, as both the answers' events and the staging calls are
    // checked against the cameras, props and widgets read before.
    ReadQuestion(r, j, w, questions, sec);
    SectionScope scope{sec};
    sec.activate_level_events = ReadCalls(r, j, "activate_level_events", w, scope);
    CheckTearsOnSadFaces(r, sec.activate_level_events, R::Key(w, "activate_level_events"));
    // Judged on the calls that were accepted, so a question call with a bad time can lead to this
    // error as well as its own.
    if (!Has(sec.activate_level_events, {EntryPoint::TriggerQuestionSystem, EntryPoint::AskThisQuestion}))
        r.Error(R::Key(w, "activate_level_events"),
                "the section never asks its question: call TriggerQuestionSystem (or AskThisQuestion)");
}

// Question numbers: what resuming a continue and the text keys rely on.
void CheckQuestionNumbers(ContentReader& r, const LevelDefinition& level) {
    // Works in two passes. The first records which section asks each question; the second checks
    // each section's question_ids against the finished map, which must be complete because a list
    // may name a question that a later section asks.
    std::map<int32_t, size_t> owner;  // question_id -> section
    int32_t previous = 0;
    for (size_t s = 0; s < level.sections.size(); ++s) {
        const auto& sec = level.sections[s];
        int32_t id = sec.choices_data.question_id;
        std::string w = R::Key(R::Index("sections", s), "choices_data.question_id");
        // A number below 1 is left out of the map, as ReadQuestion is where a missing or invalid
        // number is reported.
        if (id < 1) continue;
        // The first section to use a number stays its owner. If sections 0 and 1 both ask question
        // 2, section 1 is reported here, and again below if its question_ids list 2.
        if (auto it = owner.find(id); it != owner.end()) {
            r.Error(w, fmt::format("question_id {} is already the question of sections[{}]", id, it->second));
            continue;
        }
        // Gaps are allowed, going back is not: 1, 3, 7 passes, while in 1, 3, 2 the 2 is reported.
        // An out-of-order question still gets its owner entry, so the second pass can find it.
        if (id < previous)
            r.Error(w,
                    fmt::format("question_id {} comes after {}; number the questions in section order", id, previous));
        owner.emplace(id, s);
        // Keeps the highest number so far, not the latest: in 1, 5, 2, 4 both 2 and 4 are reported
        // as coming after 5.
        previous = std::max(previous, id);
    }
    for (size_t s = 0; s < level.sections.size(); ++s) {
        const auto& sec = level.sections[s];
        std::string w = R::Key(R::Index("sections", s), "question_ids");
        int32_t own = sec.choices_data.question_id;
        if (own >= 1 && !sec.ContainsQuestion(own))
            r.Error(w, fmt::format("question_ids {} miss the section's own question {}", Json(sec.question_ids).dump(),
                                   own));
        // In effect a section may list only its own question: a number nobody asks and a number
        // owned by another section are both errors, with separate messages.
        for (int32_t id : sec.question_ids) {
            auto it = owner.find(id);
            if (it == owner.end())
                r.Error(w, fmt::format("lists question {}, which no section of this level asks", id));
            else if (it->second != s)
                r.Error(w, fmt::format("lists question {}, which is asked in sections[{}]; a continue at it would "
                                       "resume here instead",
                                       id, it->second));
        }
    }
}

}  // namespace

// Returns a level even when the file has errors, filled as far as reading got, so callers must
// consult the errors collected by `r` before using it. Problems in one section do not keep the
// following ones from being read.
LevelDefinition LevelDefinition::Parse(const Json& root, const QuestionTable& questions, ContentReader& r) {
    LevelDefinition level;
    level.source = r.file();
    if (!r.ExpectObject(root, "")) return level;
    r.CheckKeys(root, "", {"level_index", "sections"});
    // Read before the sections because each section header is compared with it.
    r.ReadInt(root, "level_index", "", level.level_index, true);
    auto sj = root.find("sections");
    if (sj == root.end() || !sj->is_array() || sj->empty()) {
        r.Error("sections", "a level needs a list of one or more sections");
        return level;
    }
    for (size_t s = 0; s < sj->size(); ++s) {
        const Json& j = (*sj)[s];
        std::string w = R::Index("sections", s);
        // The section is added before its JSON is checked, so a malformed entry still takes its
        // place and positions in `level.sections` match the "sections[N]" paths used in messages.
        level.sections.emplace_back();
        LevelSectionDefinition& sec = level.sections.back();
        if (!r.ExpectObject(j, w)) continue;
        // The order of these readers matters: cameras before the indexes that point at them,
        // objects before the look-at targets, and all of them before the calls that name them.
        ReadSectionHeader(r, j, w, level.level_index, sec);
        ReadSectionCameras(r, j, w, sec);
        const std::set<std::string> names = ReadSectionObjects(r, j, w, sec);
        ReadSectionCharacters(r, j, w, names, sec);
        ReadSectionStaging(r, j, w, questions, sec);
    }
    // Needs every section in place, since it compares question numbers across the whole level.
    CheckQuestionNumbers(r, level);
    return level;
}

}  // namespace sprout
