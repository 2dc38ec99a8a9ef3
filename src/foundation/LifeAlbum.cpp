/*
 * Keeps the record of a child's life as pages, one per year, and turns a finished life into one of
 * the authored endings. NoteAnswer and NoteFailure collect the running year in year_; CommitYear
 * makes it a page of book_.current; FinishLife measures those pages with LifeShape::Of, picks an
 * ending through AlbumEndings::Choose and moves the life to book_.lives. CommitYear,
 * NoteGiftChosen and FinishLife end in Save once they have changed the book, and Save writes at
 * once or hands a copy to writer_. Reading is all or nothing: one wrong field refuses the whole
 * album or the whole list of endings.
 */
#include "foundation/LifeAlbum.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

// The static sits inside a function, so it is ready at its first use whatever the order of global
// set-up. The reference to the pointer lets the constructor and destructor assign through it.
LifeAlbum*& LiveAlbum() {
    static LifeAlbum* live = nullptr;
    return live;
}

// -- writing

template <typename E>
Json Names(const std::vector<E>& values) {
    // Starting from an array makes an empty list come out as [], which Reader::Ids accepts; a null
    // would be refused as "not a list".
    Json out = Json::array();
    for (E v : values) out.push_back(ToString(v));
    return out;
}

// Keys and shapes here must match Reader::Page, which refuses the whole file over one missing key.
// Identifiers go out by name, so their numbers may change without harm to albums already written,
// but a renamed member reads back as NONE.
Json PageJson(const AlbumPage& p) {
    Json j = Json::object();
    j["age"] = p.age;
    j["brain"] = p.brain;
    j["heart"] = p.heart;
    j["moral"] = p.moral;
    j["fails"] = p.fails;
    j["answer_key"] = p.answer_key;
    j["answer_text"] = p.answer_text;
    j["answer_moved"] = p.answer_moved;
    j["gift_offer"] = Json::array({ToString(p.gift_offer.normal), ToString(p.gift_offer.special)});
    j["gift"] = ToString(p.gift);
    j["items"] = Names(p.items);
    j["room_gifts"] = Names(p.room_gifts);
    j["outfit"] = ToString(p.outfit);
    j["hat"] = ToString(p.hat);
    return j;
}

Json LifeJson(const AlbumLife& life) {
    Json j = Json::object();
    j["finished_utc"] = life.finished_utc;
    j["ending"] = life.ending;
    Json pages = Json::array();
    for (const AlbumPage& p : life.pages) pages.push_back(PageJson(p));
    j["pages"] = std::move(pages);
    return j;
}

// -- reading: every field is checked; one that is wrong makes the whole file unreadable, so a
//    damaged album is kept aside whole rather than half believed.

struct Reader {
    std::string error;
    // Keeps the first reason only, so the message names the field where reading broke off. Giving
    // false back lets a check report and leave in one return.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // The value is compared as 64 bits before it is narrowed, so a large number is refused instead
    // of wrapping into range. Both bounds are allowed: with 0 to 99, an age of 99 passes and 100
    // fails. A number written as 3.0 is not an integer here and fails too.
    bool Int(const Json& o, const char* key, int32_t& out, int32_t lo, int32_t hi) {
        const Json* v = o.contains(key) ? &o[key] : nullptr;
        if (!v || !v->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
        const int64_t n = v->get<int64_t>();
        if (n < lo || n > hi) return Fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<int32_t>(n);
        return true;
    }
    bool Number(const Json& o, const char* key, float& out, float lo, float hi) {
        const Json* v = o.contains(key) ? &o[key] : nullptr;
        if (!v || !v->is_number()) return Fail(std::string("\"") + key + "\" is not a number");
        const double d = v->get<double>();
        // isfinite has to be asked separately: a NaN compares false with both bounds and would
        // otherwise pass as in range.
        if (!std::isfinite(d) || d < lo || d > hi) return Fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool Text(const Json& o, const char* key, std::string& out) {
        const Json* v = o.contains(key) ? &o[key] : nullptr;
        if (!v || !v->is_string()) return Fail(std::string("\"") + key + "\" is not a text");
        out = v->get<std::string>();
        return true;
    }
    // An identifier by name; a name this build does not know (an item of a later build) reads
    // as NONE rather than damage.
    template <typename E>
    bool Id(const Json& v, const char* key, E& out) {
        if (!v.is_string()) return Fail(std::string("\"") + key + "\" holds a value that is not a name");
        out = TryParse<E>(v.get<std::string>()).value_or(E::NONE);
        return true;
    }
    template <typename E>
    bool Id(const Json& o, const char* key, E& out, bool) {
        // The unnamed bool only tells this overload (an object and a key to look up) from the one
        // above (the value itself); callers pass true and nothing reads it.
        if (!o.contains(key)) return Fail(std::string("\"") + key + "\" is missing");
        return Id(o[key], key, out);
    }
    template <typename E>
    bool Ids(const Json& o, const char* key, std::vector<E>& out) {
        const Json* v = o.contains(key) ? &o[key] : nullptr;
        if (!v || !v->is_array()) return Fail(std::string("\"") + key + "\" is not a list");
        for (const Json& e : *v) {
            E id{};
            if (!Id(e, key, id)) return false;
            // Names that read as NONE are dropped, so an item this build does not know leaves the
            // list shorter, while a value that is no string still fails the file.
            if (id != E::NONE) out.push_back(id);
        }
        return true;
    }
    // The chain of && stops at the first bad field and leaves p half filled, so it may be used
    // only when this gives true; Life drops the page otherwise.
    bool Page(const Json& o, AlbumPage& p) {
        if (!o.is_object()) return Fail("a page is not an object");
        // A missing pair becomes a null value, which fails the array check below and so needs no
        // message of its own.
        const Json& offer = o.contains("gift_offer") ? o["gift_offer"] : Json();
        if (!offer.is_array() || offer.size() != 2) return Fail("\"gift_offer\" is not a pair");
        return Int(o, "age", p.age, 0, 99) && Number(o, "brain", p.brain, 0.f, 100.f) &&
               Number(o, "heart", p.heart, 0.f, 100.f) && Number(o, "moral", p.moral, 0.f, 100.f) &&
               Int(o, "fails", p.fails, 0, 1000000) && Text(o, "answer_key", p.answer_key) &&
               Text(o, "answer_text", p.answer_text) && Number(o, "answer_moved", p.answer_moved, 0.f, 300.f) &&
               Id(offer[0], "gift_offer", p.gift_offer.normal) && Id(offer[1], "gift_offer", p.gift_offer.special) &&
               Id(o, "gift", p.gift, true) && Ids(o, "items", p.items) && Ids(o, "room_gifts", p.room_gifts) &&
               Id(o, "outfit", p.outfit, true) && Id(o, "hat", p.hat, true);
    }
    // Adds to life.pages as it goes, so it expects a fresh life and leaves a partial one behind on
    // false. FromJsonText gives up its whole book in that case.
    bool Life(const Json& o, AlbumLife& life) {
        if (!o.is_object()) return Fail("a life is not an object");
        if (!Text(o, "finished_utc", life.finished_utc) || !Text(o, "ending", life.ending)) return false;
        const Json* pages = o.contains("pages") ? &o["pages"] : nullptr;
        if (!pages || !pages->is_array()) return Fail("\"pages\" is not a list");
        for (const Json& pj : *pages) {
            AlbumPage p;
            if (!Page(pj, p)) return false;
            life.pages.push_back(std::move(p));
        }
        return true;
    }
};

// A missing key succeeds and leaves `out` at its default of 0 to -1, which holds for every count.
// [2, 4] takes two to four hard years, [3, -1] three or more, and [3, 2] is refused.
bool ReadRange(const Json& rules, const char* key, AlbumEnding::Range& out, std::string& why) {
    if (!rules.contains(key)) return true;
    const Json& r = rules[key];
    if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_number_integer()) {
        why = std::string("\"") + key + "\" is not a pair of whole numbers [min, max]";
        return false;
    }
    out.min = r[0].get<int>();
    out.max = r[1].get<int>();
    if (out.min < 0 || (out.max >= 0 && out.max < out.min)) {
        why = std::string("\"") + key + "\" is not a range (min from 0, max -1 or at least min)";
        return false;
    }
    return true;
}

}  // namespace

AlbumRequest LifeAlbum::request;

// ---------------------------------------------------------------- pages and the life's shape

const AlbumPage* AlbumLife::Page(int32_t age) const {
    // Gives null for an age without a page. The pointer goes into the vector, so it must not be
    // kept past a change to pages.
    for (const AlbumPage& p : pages)
        if (p.age == age) return &p;
    return nullptr;
}

// A year with no failure is still hard when its lowest meter is under kHardLow: 24.9 counts,
// exactly 25 does not.
bool LifeShape::HardYear(const AlbumPage& page) {
    return page.fails > 0 || std::min({page.brain, page.heart, page.moral}) < kHardLow;
}

// With two pages of brain 60 and 62, heart 50 and 52, moral 40 and 40, the sums are 122, 102 and
// 80. Brain leads heart by 20 over 2 years, 10 points a year, which reaches kLeadMargin, so the
// lead is "brain".
LifeShape LifeShape::Of(const AlbumLife& life) {
    LifeShape shape;
    float sums[3] = {0.f, 0.f, 0.f};
    for (const AlbumPage& p : life.pages) {
        sums[0] += p.brain;
        sums[1] += p.heart;
        sums[2] += p.moral;
        if (!HardYear(p)) continue;
        // Each hard year counts once in `all` and once in one of the three parts, so the parts add
        // up to `all`. Age 5 is still early, 6 is middle, 12 is late.
        ++shape.all;
        (p.age < kMiddleFrom ? shape.early : p.age < kLateFrom ? shape.middle : shape.late)++;
    }
    const char* names[3] = {"brain", "heart", "moral"};
    int top = 0;
    for (int i = 1; i < 3; ++i)
        if (sums[i] > sums[top]) top = i;
    // Starts below any sum of meters from 0 to 100, so the better of the two others replaces it
    // even at 0. When two meters tie for the top, the gap is 0 and the lead comes out "even".
    float second = -1.f;
    for (int i = 0; i < 3; ++i)
        if (i != top) second = std::max(second, sums[i]);
    // The 1 keeps a life without pages from dividing by zero; such a life is "even" with no hard
    // years.
    const float n = life.pages.empty() ? 1.f : static_cast<float>(life.pages.size());
    shape.lead = !life.pages.empty() && (sums[top] - second) / n >= kLeadMargin ? names[top] : "even";
    return shape;
}

// ---------------------------------------------------------------- endings

bool AlbumEnding::Holds(const LifeShape& shape) const {
    // An empty lead accepts every shape, and the default ranges accept every count, so an ending
    // without rules holds for all lives. One rule that does not hold is enough to pass the ending
    // over.
    return (lead.empty() || lead == shape.lead) && all.Holds(shape.all) && early.Holds(shape.early) &&
           middle.Holds(shape.middle) && late.Holds(shape.late);
}

namespace {

using Problem = std::function<void(std::string)>;

// The "when" rules of one ending; false (reported) when one is not a rule or not a range.
bool ReadEndingRules(const Json& when, const std::string& where, AlbumEnding& end, const Problem& problem) {
    // Problems are gathered instead of stopping at the first, so one load reports them all. An
    // unknown key is an error because a misspelt rule, if skipped, would let the ending take lives
    // it was meant to leave.
    bool ok = true;
    for (const auto& [key, value] : when.items())
        if (key != "lead" && key != "hard_years" && key != "hard_early" && key != "hard_middle" && key != "hard_late") {
            problem(where + ": unknown rule \"" + key + "\"");
            ok = false;
        }
    if (when.contains("lead")) {
        const Json& l = when["lead"];
        // "?" is none of the four words, so a lead that is not a string falls into the same report
        // as a wrong word.
        end.lead = l.is_string() ? l.get<std::string>() : "?";
        if (end.lead != "brain" && end.lead != "heart" && end.lead != "moral" && end.lead != "even") {
            problem(where + ": \"lead\" is not one of brain, heart, moral, even");
            ok = false;
        }
    }
    std::string why;
    for (auto [key, range] : {std::pair{"hard_years", &end.all}, std::pair{"hard_early", &end.early},
                              std::pair{"hard_middle", &end.middle}, std::pair{"hard_late", &end.late}})
        if (!ReadRange(when, key, *range, why)) {
            problem(where + ": " + why);
            ok = false;
        }
    return ok;
}

// One ending of the list; false (reported) when anything in it is wrong. `kept` says whether it
// goes into the list at all (an entry that is no object, or whose rules are no object, is not).
bool ReadEnding(const Json& e, const std::string& where, AlbumEnding& end, bool& kept, const Problem& problem) {
    bool ok = true;
    kept = false;
    if (!e.is_object()) {
        problem(where + ": not an object");
        return false;
    }
    for (auto [key, value] :
         {std::pair{"id", &end.id}, std::pair{"title_key", &end.title_key}, std::pair{"title", &end.title},
          std::pair{"text_key", &end.text_key}, std::pair{"text", &end.text}}) {
        if (e.contains(key) && e[key].is_string() && !e[key].get<std::string>().empty()) {
            *value = e[key].get<std::string>();
        } else {
            problem(where + ": \"" + key + "\" is missing or empty");
            ok = false;
        }
    }
    if (e.contains("picture")) {
        if (!e["picture"].is_string()) {
            problem(where + ": \"picture\" is not a text");
            ok = false;
        } else {
            end.picture = e["picture"].get<std::string>();
        }
    }
    const Json when = e.contains("when") ? e["when"] : Json::object();
    if (!when.is_object()) {
        problem(where + ": \"when\" is not an object");
        return false;
    }
    // From here the entry joins the list even if a text is missing or a rule is wrong, so its id
    // still takes part in the check for duplicates. Load gives nothing back in that case.
    kept = true;
    // The rules are read before `ok` is looked at; the other way round, a missing title would hide
    // the problems in the rules.
    return ReadEndingRules(when, where, end, problem) && ok;
}

// The last ending takes every life the others leave: it has no rules.
bool LastTakesEveryLife(const AlbumEndings& out, const Problem& problem) {
    if (out.endings.empty()) {
        problem("has no endings");
        return false;
    }
    const AlbumEnding& last = out.endings.back();
    // A default Range is the open one, 0 to -1. The test wants exactly these values, so [0, -2] is
    // refused here although it would hold for every count.
    const AlbumEnding::Range open;
    if (!last.lead.empty() || !(last.all.min == open.min && last.all.max == open.max) ||
        !(last.early.min == 0 && last.early.max == -1) || !(last.middle.min == 0 && last.middle.max == -1) ||
        !(last.late.min == 0 && last.late.max == -1)) {
        problem("the last ending (\"" + last.id + "\") has rules; it must take every life the others leave");
        return false;
    }
    return true;
}

}  // namespace

// Structural faults of the file end the load at once; faults inside entries are all collected
// first and then refuse the list as a whole. `problems` may be null when the caller wants only the
// result.
std::optional<AlbumEndings> AlbumEndings::Load(const std::string& path, std::vector<std::string>* problems) {
    const Problem problem = [&](std::string why) {
        if (problems) problems->push_back(path + ": " + why);
    };
    auto text = ReadWholeFile(path);
    if (!text) {
        problem("cannot be read");
        return std::nullopt;
    }
    auto json = ParseJson(*text, path);
    if (!json || !json->is_object() || !json->contains("endings") || !(*json)["endings"].is_array()) {
        problem("is not an object with a list \"endings\"");
        return std::nullopt;
    }
    AlbumEndings out;
    bool ok = true;
    size_t index = 0;
    for (const Json& e : (*json)["endings"]) {
        // The index counts from 0 and also over entries that are not kept, so it points to the
        // place in the file and not in out.endings.
        const std::string where = "ending " + std::to_string(index++);
        AlbumEnding end;
        bool kept = false;
        ok = ReadEnding(e, where, end, kept, problem) && ok;
        if (!kept) continue;
        // Must come before the push, or each ending would find its own id and be reported as a
        // duplicate.
        if (out.Find(end.id)) {
            problem(where + ": the id \"" + end.id + "\" is used twice");
            ok = false;
        }
        out.endings.push_back(std::move(end));
    }
    ok = LastTakesEveryLife(out, problem) && ok;
    if (!ok) return std::nullopt;
    return out;
}

// The lock is held across the load, so two threads asking at once read the file once. References
// given out stay valid when another folder is added, since a std::map does not move its elements.
const AlbumEndings& AlbumEndings::Shipped() {
    static std::mutex mutex;
    static std::map<std::string, AlbumEndings> by_folder;
    std::lock_guard lock(mutex);
    const std::string dir = Paths::ContentDir();
    auto it = by_folder.find(dir);
    if (it != by_folder.end()) return it->second;
    std::vector<std::string> problems;
    auto loaded = Load(dir + "/" + kContentFile, &problems);
    for (const std::string& p : problems) Log::Errorf("album: {}", p);
    // A failed load is stored as an empty list too: its problems are logged once, and the folder
    // is not read again during the run.
    return by_folder.emplace(dir, loaded ? std::move(*loaded) : AlbumEndings{}).first->second;
}

const AlbumEnding* AlbumEndings::Find(std::string_view id) const {
    for (const AlbumEnding& e : endings)
        if (e.id == id) return &e;
    return nullptr;
}

// Order in the file decides: when several endings hold, the earliest wins, so narrow ones belong
// before broad ones. Null comes back when none holds, as with the empty list Shipped stores after
// a failed load.
const AlbumEnding* AlbumEndings::Choose(const AlbumLife& life) const {
    const LifeShape shape = LifeShape::Of(life);
    for (const AlbumEnding& e : endings)
        if (e.Holds(shape)) return &e;
    return nullptr;
}

// ---------------------------------------------------------------- the file

std::string AlbumBook::ToJsonText() const {
    Json j = Json::object();
    j["version"] = LifeAlbum::kVersion;
    j["endings_found"] = endings_found;
    j["current"] = LifeJson(current);
    Json all = Json::array();
    for (const AlbumLife& life : lives) all.push_back(LifeJson(life));
    j["lives"] = std::move(all);
    return j.dump(1);
}

// The version is checked before the other fields, so an album of a later layout is refused for
// that reason and not for some field that changed.
std::optional<AlbumBook> AlbumBook::FromJsonText(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AlbumBook> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto json = ParseJson(text, LifeAlbum::kFileName);
    if (!json) return fail("it is not valid JSON");
    if (!json->is_object()) return fail("it is not an object");
    Reader r;
    int32_t version = 0;
    if (!r.Int(*json, "version", version, 1, 1000000)) return fail(r.error);
    if (version > LifeAlbum::kVersion)
        return fail("it was written by a later version (" + std::to_string(version) + ")");
    AlbumBook book;
    const Json* found = json->contains("endings_found") ? &(*json)["endings_found"] : nullptr;
    if (!found || !found->is_array()) return fail("\"endings_found\" is not a list");
    for (const Json& f : *found) {
        if (!f.is_string()) return fail("\"endings_found\" holds a value that is not a text");
        book.endings_found.push_back(f.get<std::string>());
    }
    if (!json->contains("current") || !r.Life((*json)["current"], book.current))
        return fail(r.error.empty() ? "\"current\" is missing" : r.error);
    const Json* lives = json->contains("lives") ? &(*json)["lives"] : nullptr;
    if (!lives || !lives->is_array()) return fail("\"lives\" is not a list");
    for (const Json& l : *lives) {
        AlbumLife life;
        if (!r.Life(l, life)) return fail(r.error);
        book.lives.push_back(std::move(life));
    }
    return book;
}

LifeAlbum::LifeAlbum() { LiveAlbum() = this; }

LifeAlbum::~LifeAlbum() {
    // The order matters: a pending write uses this object's unread_ and kept_aside_path_. Left to
    // the automatic clean-up, writer_, declared first, would be destroyed after kept_aside_path_.
    writer_.reset();  // what is handed over reaches the disk first
    // An album built later has already taken the place; its pointer must survive the end of this
    // one.
    if (LiveAlbum() == this) LiveAlbum() = nullptr;
}

LifeAlbum* LifeAlbum::Live() { return LiveAlbum(); }

std::string LifeAlbum::FilePath() { return Paths::InData(kFileName); }

void LifeAlbum::Load() {
    // Pending writes touch the file, unread_ and kept_aside_path_, all of which are used below, so
    // they have to finish first.
    if (writer_) writer_->Wait();
    book_ = AlbumBook{};
    year_ = Year{};
    unread_ = false;
    kept_aside_path_.clear();
    const std::string path = FilePath();
    if (path.empty()) return;
    RemoveStaleTemporaries(path);
    if (!FileExists(path)) return;
    std::string why;
    auto bytes = ReadWholeFile(path, &why);
    if (!bytes) {
        // Unreadable now (permissions, I/O) is not damage: it stays until the first write,
        // which keeps it aside first.
        Log::Errorf("album: {} could not be read ({}); the album starts empty for this run", path, why);
        unread_ = true;
        return;
    }
    auto book = AlbumBook::FromJsonText(*bytes, &why);
    if (book) {
        book_ = std::move(*book);
        return;
    }
    Log::Errorf("album: {} is damaged ({})", path, why);
    KeepAside(path);
}

bool LifeAlbum::KeepAside(const std::string& path) {
    std::string why;
    auto target = RenameAside(path, &why);
    if (!target) {
        Log::Errorf("album: {} could not be kept aside: {}", path, why);
        return false;
    }
    kept_aside_path_ = *target;
    Log::Errorf("album: the unreadable album was kept as {}; the album starts empty", *target);
    return true;
}

std::string LifeAlbum::NowUtc() {
    const std::time_t t = std::chrono::system_clock::to_time_t(UtcClock::Now());
    // gmtime_r fills this local tm, where plain gmtime would share one static buffer between
    // threads. The text takes 20 characters and its end mark, well within buf.
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

bool LifeAlbum::Save() {
    if (WriteBehind::Enabled()) {
        if (!writer_) writer_ = std::make_unique<WriteBehind>();
        // The path and a copy of the book are taken now, so later changes to book_ do not reach
        // this write or race with it.
        writer_->Push([this, path = FilePath(), book = book_] { Write(path, book); });
        return true;
    }
    if (writer_) writer_->Wait();  // write-behind was on until now
    return Write(FilePath(), book_);
}

bool LifeAlbum::Write(const std::string& path, const AlbumBook& book) {
    // unread_ stays set when the rename fails, so each later save tries again and the unread file
    // is not overwritten. If the file has gone in the meantime, there is nothing to keep.
    if (unread_ && FileExists(path) && !KeepAside(path)) {
        Log::Errorf("album: {} was not replaced: the unread one could not be kept aside", path);
        return false;
    }
    unread_ = false;
    if (path.empty() || !WriteWholeFile(path, book.ToJsonText())) {
        Log::Errorf("album: {} could not be written; the album on disk is as it was", path);
        return false;
    }
    return true;
}

LifeAlbum::Year& LifeAlbum::YearOf(int32_t age) {
    // Another age starts from a blank year, so answers and failures never carry over from one year
    // to the next. The reference is to year_ itself and shows the new year after the next change
    // of age.
    if (year_.age != age) {
        year_ = Year{};
        year_.age = age;
    }
    return year_;
}

void LifeAlbum::StartYear(int32_t age) {
    // Failures of the year stay with it across fresh tries; its answers are those of this try.
    Year& y = YearOf(age);
    y.best = {};
    y.before_last = {};
    y.answered_since_failure = false;
}

void LifeAlbum::NoteAnswer(int32_t age, std::string key, std::string text, float moved) {
    Year& y = YearOf(age);
    // Taken before best can change, and also when this answer does not win, so NoteFailure can
    // undo exactly the latest answer. A blank best has moved -1, so even an answer that moved
    // nothing (0) becomes the first best.
    y.before_last = y.best;
    y.answered_since_failure = true;
    if (moved <= y.best.moved) return;  // the first of equals stays
    y.best = {std::move(key), std::move(text), moved};
}

void LifeAlbum::NoteFailure(int32_t age) {
    Year& y = YearOf(age);
    ++y.fails;
    // The answer that emptied the meter is taken back: a continue resumes before it.
    if (y.answered_since_failure) y.best = y.before_last;
    // After answers of 10 and 25, a failure puts best back to 10. Clearing the flag makes a second
    // failure without an answer between them leave the 10 alone.
    y.answered_since_failure = false;
}

void LifeAlbum::CommitYear(int32_t age, const SaveData& save, const std::optional<GiftGroup>& offer) {
    Year& y = YearOf(age);
    AlbumPage page;
    page.age = age;
    page.brain = save.current_character.brain_health;
    page.heart = save.current_character.heart_health;
    page.moral = save.current_character.moral_health;
    page.fails = y.fails;
    page.answer_key = y.best.key;
    page.answer_text = y.best.text;
    // A year without answers still has -1 here; it is stored as 0, because Reader::Page refuses a
    // negative value and with it the whole file.
    page.answer_moved = std::max(0.f, y.best.moved);
    page.gift_offer = offer.value_or(GiftGroup{});
    for (const ItemStateDataList& list : save.placeables_save_data)
        if (list.active_item && list.active_item->id != PlaceableObjectID::NONE)
            page.items.push_back(list.active_item->id);
    page.room_gifts = save.unlocked_gifts;
    page.outfit = save.current_character.outfit;
    page.hat = save.current_character.hat;
    auto& pages = book_.current.pages;
    auto it = std::find_if(pages.begin(), pages.end(), [&](const AlbumPage& p) { return p.age == age; });
    if (it != pages.end()) {
        // A replayed year: the new play's page, with the gift already chosen and every failure.
        page.fails += it->fails;
        if (page.gift_offer == it->gift_offer) page.gift = it->gift;
        *it = std::move(page);
    } else {
        pages.insert(
            std::upper_bound(pages.begin(), pages.end(), age, [](int32_t a, const AlbumPage& p) { return a < p.age; }),
            std::move(page));
    }
    // Without this reset, committing the same age again would add these failures a second time.
    year_ = Year{};
    Save();
}

void LifeAlbum::NoteGiftChosen(const GiftGroup& group, GiftID chosen) {
    auto& pages = book_.current.pages;
    // The newest birthday that offered this group and has none chosen yet.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (it->gift_offer == group && it->gift == GiftID::NONE) {
            // The pages run by age, so the search from the back meets the oldest age first. When
            // no page fits, nothing changes and nothing is saved.
            it->gift = chosen;
            Save();
            return;
        }
}

int LifeAlbum::FinishLife(const AlbumEndings& endings, std::string finished_utc) {
    year_ = Year{};
    if (book_.current.pages.empty()) return -1;
    AlbumLife life = std::move(book_.current);
    // A moved-from life has no promised content, so the current one is set to a blank life
    // explicitly.
    book_.current = AlbumLife{};
    life.finished_utc = std::move(finished_utc);
    // With no ending chosen the life is still kept, its ending empty and endings_found unchanged.
    if (const AlbumEnding* e = endings.Choose(life)) life.ending = e->id;
    if (!life.ending.empty() &&
        std::find(book_.endings_found.begin(), book_.endings_found.end(), life.ending) == book_.endings_found.end())
        book_.endings_found.push_back(life.ending);
    book_.lives.push_back(std::move(life));
    Save();
    return static_cast<int>(book_.lives.size()) - 1;
}

}  // namespace sprout
