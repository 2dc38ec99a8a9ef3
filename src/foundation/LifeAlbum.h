#pragma once
// The album of a life: one page per birthday (the meters the year ended on, the answer that moved
// them most, the gift chosen, the room and the child's clothes at that age) and, once the child
// is grown, who they grew up to be. Kept in "life_album.json" beside the save, never inside it:
// the save record's fields and bytes stay as they are, and a damaged album never touches it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SaveData.h"
#include "platform/services/WriteBehind.h"

namespace sprout {

// One birthday: the year of `age` (the level index) as it ended.
struct AlbumPage {
    int32_t age = 0;
    float brain = 50.f, heart = 50.f, moral = 50.f;
    // Times a meter ran empty in that year (each failed try, continued or not).
    int32_t fails = 0;
    // The answer that moved the meters most (by the sum of how far each moved), by its text key,
    // and its text as it was shown (for when the key is gone from a later table).
    std::string answer_key;
    std::string answer_text;
    float answer_moved = 0.f;
    // The gifts offered for this birthday and the one chosen (NONE: none yet, or declined).
    GiftGroup gift_offer;
    GiftID gift = GiftID::NONE;
    // The room's active items, the gifts standing in it and the child's clothes at that age.
    std::vector<PlaceableObjectID> items;
    std::vector<GiftID> room_gifts;
    PlaceableObjectID outfit = PlaceableObjectID::NONE;
    PlaceableObjectID hat = PlaceableObjectID::NONE;

    bool operator==(const AlbumPage&) const = default;
};

struct AlbumLife {
    std::string finished_utc;      // "2027-01-02T00:10:00Z"; empty while it is being lived
    std::string ending;            // the id of the ending it found; empty while it is being lived
    std::vector<AlbumPage> pages;  // by age, one per birthday

    const AlbumPage* Page(int32_t age) const;
    bool operator==(const AlbumLife&) const = default;
};

// The shape of a whole life, read from its pages.
struct LifeShape {
    // "brain", "heart" or "moral" when that meter's average over the years leads the next one by
    // at least kLeadMargin points; "even" otherwise.
    std::string lead;
    // Hard years (a meter ran empty, or the year ended with a meter below kHardLow), over the
    // whole life and in its three parts.
    int all = 0, early = 0, middle = 0, late = 0;

    static constexpr float kLeadMargin = 5.f;
    static constexpr float kHardLow = 25.f;
    static constexpr int32_t kMiddleFrom = 6;  // early: 0 to 5, middle: 6 to 11, late: 12 on
    static constexpr int32_t kLateFrom = 12;
    static bool HardYear(const AlbumPage& page);
    static LifeShape Of(const AlbumLife& life);
};

// One authored ending (content/album/endings.json): the first whose rules all hold is the one a
// life finds. A rule left out always holds; a range is [min, max] with max -1 for no bound.
struct AlbumEnding {
    std::string id;
    std::string title_key, title;  // the key in the localisation table and its English text
    std::string text_key, text;
    std::string picture;  // art path under content/art, may be empty
    std::string lead;     // "", "brain", "heart", "moral" or "even"
    struct Range {
        int min = 0, max = -1;
        bool Holds(int v) const { return v >= min && (max < 0 || v <= max); }
    };
    Range all, early, middle, late;

    bool Holds(const LifeShape& shape) const;
};

struct AlbumEndings {
    static constexpr const char* kContentFile = "album/endings.json";
    std::vector<AlbumEnding> endings;

    // Reads the authored endings; every problem is listed (file, index, reason). The last ending
    // must hold for every life, so that each life finds one.
    static std::optional<AlbumEndings> Load(const std::string& path, std::vector<std::string>* problems);
    // The shipped endings, read once per content folder; empty (logged) when they cannot be read.
    static const AlbumEndings& Shipped();
    const AlbumEnding* Find(std::string_view id) const;
    const AlbumEnding* Choose(const AlbumLife& life) const;
};

// What the album file holds: the life being lived, the finished lives (oldest first) and the
// ids of the endings found so far.
struct AlbumBook {
    AlbumLife current;
    std::vector<AlbumLife> lives;
    std::vector<std::string> endings_found;

    std::string ToJsonText() const;
    // The album from the text of a file; nullopt with the reason when it is not one.
    static std::optional<AlbumBook> FromJsonText(std::string_view text, std::string* error);
    bool operator==(const AlbumBook&) const = default;
};

// What the album screen is asked to show, and where it leads when closed.
struct AlbumRequest {
    int life = -1;                 // index into the finished lives; -1: the shelf of lives
    bool starts_new_life = false;  // closing it starts the new life's first level
};

// The album file and the year being played. One lives for the whole run (made by the boot,
// like the save manager), reached as LifeAlbum::Live().
class LifeAlbum {
  public:
    static constexpr const char* kFileName = "life_album.json";
    static constexpr int kVersion = 1;

    LifeAlbum();
    ~LifeAlbum();
    LifeAlbum(const LifeAlbum&) = delete;
    LifeAlbum& operator=(const LifeAlbum&) = delete;
    static LifeAlbum* Live();

    // Reads the file. A file that cannot be parsed or does not hold an album is renamed aside
    // (life_album.json.damaged-<UTC time>) and the album starts empty; the save is not touched.
    void Load();
    // Writes the file atomically (temporary file, sync, rename). False (logged) when it failed.
    // With write-behind on (WriteBehind::SetEnabled) the album as it is now is turned to text and
    // written by a thread of the album's own, in turn (true: handed over); Load, KeptAsidePath
    // and the album's end wait for the writes handed over before them.
    bool Save();
    static std::string FilePath();
    // Now, as "2027-01-02T00:10:00Z".
    static std::string NowUtc();

    // -- the year being played (kept in memory; a continue keeps it, a fresh start forgets
    //    its answers but not its failures)
    void StartYear(int32_t age);
    void NoteAnswer(int32_t age, std::string key, std::string text, float moved);
    void NoteFailure(int32_t age);
    // The year ended with a birthday: its page is written (a replayed year's page is replaced,
    // its failures added up) from the record as it is now, and the file saved.
    void CommitYear(int32_t age, const SaveData& save, const std::optional<GiftGroup>& offer);
    // The gift chosen for the birthday that offered `group`.
    void NoteGiftChosen(const GiftGroup& group, GiftID chosen);
    // The life is over: it moves to the finished lives with the ending it found, which counts as
    // found, and the file is saved. Gives the finished life's index, or -1 when no year was lived.
    int FinishLife(const AlbumEndings& endings, std::string finished_utc);

    const AlbumBook& book() const { return book_; }
    const std::string& KeptAsidePath() const {
        if (writer_) writer_->Wait();
        return kept_aside_path_;
    }

    // The next album screen's request, set before loading the scene.
    static AlbumRequest request;

  private:
    struct Answer {
        std::string key, text;
        float moved = -1.f;
    };
    struct Year {
        int32_t age = -1;
        Answer best, before_last;  // the best so far, and before the latest answer
        bool answered_since_failure = false;
        int32_t fails = 0;
    };
    Year& YearOf(int32_t age);
    bool KeepAside(const std::string& path);
    // Save's write, of `book` as it was at the save; on the calling thread or the writer's.
    bool Write(const std::string& path, const AlbumBook& book);

    std::unique_ptr<WriteBehind> writer_;
    AlbumBook book_;
    Year year_;
    std::string kept_aside_path_;
    bool unread_ = false;  // a file was there but could not be read: kept aside before any write
};

}  // namespace sprout
