#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/SaveData.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/WriteBehind.h"

namespace sprout {

// Why the last save did not reach the disk, for telling the player what happened.
enum class SaveFailure {
    None,
    NoSpace,        // the device is full (or over its quota)
    ReadOnly,       // the data folder cannot be written to
    NoFolder,       // the data folder is missing or is not a folder
    CannotEncrypt,  // the configured key cannot encrypt
    Other,
};

// Holds the one live save record and moves it to and from "game_data.dat" in the data
// directory. The file is nothing but AES-256-CBC cipher text of the record's JSON.
class SaveDataManager {
  public:
    // The manager, to write or reload the file; null before the boot has made it.
    static inline SaveDataManager* saveDataManager = nullptr;
    // The live record, the one way to read or change it; null before the boot has made the manager.
    static SaveData* Live() { return saveDataManager ? &saveDataManager->save_data : nullptr; }

    SaveData save_data;

    static constexpr const char* SAVE_GAME_DATA_FILE_NAME = "game_data.dat";
    static constexpr const char* SAVE_GAME_DATA_DEBUG_FILE_NAME = "game_data.json";
    static constexpr const char* SAVE_COMPETITION_GAME_DATA_FILE_NAME = "competition_game_data.dat";
    // The configured 32-character cipher key.
    static const std::string& ENCRYPTION_KEY();

    // Registers itself as `saveDataManager`; the newest manager is the one in use.
    SaveDataManager();
    ~SaveDataManager();
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // Replaces `save_data` with the record in the file, or a new record when there is none or
    // it cannot be read. A file that exists but does not decrypt or parse is renamed aside
    // (game_data.dat.damaged-<UTC time>) so the next save cannot destroy it. A file that could
    // not be read at all (an I/O error, larger than the read bound, a key that cannot decrypt)
    // stays where it is until the first save, which first renames it aside the same way.
    // Temporaries left beside the file by a killed write are removed.
    void loadGame();
    // Writes `save_data` to the file, replacing it atomically; synchronous unless write-behind
    // is on (see FinishWrites). False when nothing was written (logged; the previous file
    // stays whole; the failure handler is told).
    // A save file that is a symbolic link is written through to the file it names (the link
    // stays); a link to nothing is refused. A file that changed on disk since this game loaded
    // or wrote it (another game, a copy put there by hand) is not lost: it is renamed aside
    // (game_data.dat.newer-<UTC time>) and the log says so before the write.
    bool saveGame();
    // SHA-256 of the text's bytes as 64 lower-case hex digits.
    static std::string generateHash(std::string_view save_state_string);

    // saveGame without the disk write: renews save_id and hash_of_contents and gives the
    // bytes that would be written (nullopt when encryption fails).
    std::optional<std::string> BuildFileBytes();
    // loadGame from bytes already read; false when they do not hold a record (the default
    // record is then in place). `source` names them in log lines.
    bool LoadFromBytes(std::string_view bytes, std::string_view source);

    // The save file's full path.
    static std::string SaveFilePath();
    // The live record as the JSON the file would hold (with the live hash_of_contents).
    Json LiveRecordJson() const;
    // The file's decrypted content; nullopt with a reason in `error` when there is no file or
    // it cannot be decrypted or parsed.
    static std::optional<Json> ReadFileJson(std::string* error);
    // Makes the file at `path` the player's save and loads it: an encrypted save, or the plain
    // JSON of one (which is encrypted on the way). A file that holds neither changes nothing.
    bool StartFromSaveFile(const std::string& path, std::string* error = nullptr);

    // Where the last unreadable file was kept aside, or "".
    const std::string& KeptAsidePath() const {
        FinishWrites();
        return kept_aside_path_;
    }

    // Called once when a write fails, so the player can be told; again only after a write has
    // succeeded in between. Always on the thread that saves (with write-behind, at the first of
    // the next save, TellWriteFailure or FinishWrites after the failed write).
    static void SetWriteFailureHandler(std::function<void()> handler);
    // Why the most recent save failed (None after a save that succeeded); waits for the writes
    // queued before it.
    static SaveFailure LastWriteFailure();

    // With write-behind on (WriteBehind::SetEnabled), saveGame still makes the bytes at the
    // save moment, on the calling thread, then hands them to a writer thread of the manager's
    // own, which writes them in the order they came, each one atomically as before. Whatever
    // reads the file or asks how the last write went (loadGame, ReadFileJson,
    // StartFromSaveFile, LastWriteFailure, KeptAsidePath) first waits for the writes queued
    // before it, and so does the manager's end: a run stopped by a signal ends with the save of
    // its last save moment.
    // Waits until every save handed to the writer is on disk (or failed), then tells the
    // failure handler about a failed one.
    void FinishWrites() const;
    // Tells the failure handler about a write the writer could not make; cheap when there is
    // none (the game asks every frame).
    void TellWriteFailure() const;

  private:
    bool KeepAside(const std::string& path, const char* kind = "damaged");
    // The file a write to `path` replaces: `path`, or the file its link names; "" (with the
    // reason) for a link to nothing.
    static std::string WriteTarget(const std::string& path, std::string& why);
    // Records the failure; the handler hears of it from TellWriteFailure.
    bool ReportWriteFailure(SaveFailure why);
    // The write half of saveGame, on the calling thread or the writer's; `state_` held.
    bool WriteBytes(const std::string& path, const std::string& bytes);

    mutable std::unique_ptr<WriteBehind> writer_;
    // The file state below, written by the writer thread while it writes.
    mutable std::mutex state_;
    mutable std::atomic<bool> failure_untold_{false};

    std::string kept_aside_path_;
    // The file loadGame found but could not read; kept aside before the first write over it.
    std::string unread_path_;
    bool write_failure_reported_ = false;
    // The save file as this game last read or wrote it.
    FileStamp known_stamp_;
    std::string known_path_;
};

}  // namespace sprout
