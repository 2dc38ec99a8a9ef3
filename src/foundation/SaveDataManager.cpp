/*
 * Keeps the one live save record in step with an encrypted file. saveGame turns the record into
 * cipher text on the calling thread and passes it to WriteBytes, directly or through the writer's
 * queue; loadGame drains that queue, reads the file back and remembers its stamp, by which
 * WriteBytes later notices a file changed by someone else. `state_` guards that file state and
 * must not be held while waiting for the queue, as each queued write takes it. A failed write only
 * sets a flag, which TellWriteFailure later turns into a handler call on the thread that asks.
 */
#include "foundation/SaveDataManager.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "foundation/Rijndael.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/Crypto.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/services/WriteBehind.h"

namespace sprout {
namespace {

std::function<void()>& WriteFailureHandler() {
    static std::function<void()> handler;
    return handler;
}

std::atomic<SaveFailure>& LastFailure() {
    static std::atomic<SaveFailure> failure = SaveFailure::None;
    return failure;
}

SaveFailure FailureOfErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return SaveFailure::NoSpace;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveFailure::ReadOnly;
        case ENOENT:
        case ENOTDIR:
            return SaveFailure::NoFolder;
        default:
            return SaveFailure::Other;
    }
}

std::string_view WithoutBom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// Decrypted, BOM-free text to a JSON value; nullopt with the reason in `error`.
std::optional<Json> ParseSaveText(std::string_view text, std::string_view source, std::string* error) {
    text = WithoutBom(text);
    if (text.empty()) {
        if (error) *error = "the decrypted text is empty";
        return std::nullopt;
    }
    auto json = ParseJson(text, source);
    if (!json) {
        if (error) *error = "the decrypted text is not valid JSON";
        return std::nullopt;
    }
    return json;
}

}  // namespace

const std::string& SaveDataManager::ENCRYPTION_KEY() { return Settings::Current().save_key; }

SaveDataManager::SaveDataManager() { saveDataManager = this; }

SaveDataManager::~SaveDataManager() {
    // Queued writes use `this` and lock `state_`. Since `writer_` is declared before `state_`,
    // leaving it to member destruction would destroy the mutex first, while writes could still be
    // running.
    writer_.reset();  // what is queued reaches the disk first
    if (saveDataManager == this) saveDataManager = nullptr;
}

// The caller must not hold `state_`: the writes waited for need it, and the wait would never end.
void SaveDataManager::FinishWrites() const {
    if (writer_) writer_->Wait();
    TellWriteFailure();
}

void SaveDataManager::TellWriteFailure() const {
    // Reading and clearing the flag in one step gives one call per failure, and clearing before
    // the call keeps a handler that saves again from being told of the same failure twice.
    if (!failure_untold_.exchange(false)) return;
    if (auto& handler = WriteFailureHandler()) handler();
}

std::string SaveDataManager::SaveFilePath() { return Paths::InData(SAVE_GAME_DATA_FILE_NAME); }

std::string SaveDataManager::generateHash(std::string_view save_state_string) {
    return crypto::Sha256Hex(save_state_string);
}

void SaveDataManager::SetWriteFailureHandler(std::function<void()> handler) {
    WriteFailureHandler() = std::move(handler);
}

SaveFailure SaveDataManager::LastWriteFailure() {
    if (saveDataManager) saveDataManager->FinishWrites();
    return LastFailure();
}

// Needs `state_`, as `write_failure_reported_` is a plain bool shared with the writer. The reason
// is renewed at each failure but the flag is armed only at the first: three failed saves in a row
// give one handler call, and the next failure after a successful write gives another. Returns
// false so that callers can pass it straight on.
bool SaveDataManager::ReportWriteFailure(SaveFailure why) {
    LastFailure() = why;
    if (!write_failure_reported_) {
        write_failure_reported_ = true;
        failure_untold_ = true;
    }
    return false;
}

std::optional<std::string> SaveDataManager::BuildFileBytes() {
    // The fresh id changes the text, and with it the digest, even when the progress is the same.
    // Id and digest stay in the live record when the encryption below fails.
    save_data.save_id = fmt::format("{}-{}", Random::Value(), Random::Value());
    // The old digest must go before the text is made, or it would be written to the file and
    // hashed into the new one.
    save_data.hash_of_contents.clear();
    const std::string text = save_data.ToJsonText();
    // The file carries "" (serialised above); only the live record keeps the digest.
    save_data.hash_of_contents = generateHash(text);
    return Rijndael::Encrypt(text, ENCRYPTION_KEY());
}

bool SaveDataManager::saveGame() {
    Log::Info("SaveDataManager: <<SaveGame called>>");
    TellWriteFailure();  // one the writer met since the last save moment
    auto bytes = BuildFileBytes();
    if (!bytes) {
        FinishWrites();  // this failure comes after the writes queued before it
        // Rijndael has logged why; the previous file stays as it was
        Log::Error("SaveDataManager: the save could not be encrypted; the previous save file is unchanged");
        {
            // The lock ends before TellWriteFailure, so a handler that saves or loads does not
            // block on a mutex its own thread holds.
            std::lock_guard state(state_);
            ReportWriteFailure(SaveFailure::CannotEncrypt);
        }
        TellWriteFailure();
        return false;
    }
    if (WriteBehind::Enabled()) {
        if (!writer_) writer_ = std::make_unique<WriteBehind>();
        // Path and bytes are the closure's own, so later changes to the record do not reach a
        // queued write. The result of WriteBytes is dropped here; a failure travels through
        // `failure_untold_` instead.
        writer_->Push([this, path = SaveFilePath(), bytes = std::move(*bytes)] {
            std::lock_guard state(state_);
            WriteBytes(path, bytes);
        });
        // True means queued, not yet on disk.
        return true;
    }
    // Without the wait an older queued save could land after this one and replace it.
    if (writer_) writer_->Wait();  // write-behind was on until now
    bool ok = false;
    {
        std::lock_guard state(state_);
        ok = WriteBytes(SaveFilePath(), *bytes);
    }
    TellWriteFailure();
    return ok;
}

bool SaveDataManager::WriteBytes(const std::string& path, const std::string& bytes) {
    // symlink_status does not follow links, so a link counts as present even when its target is
    // gone.
    if (!unread_path_.empty() && unread_path_ == path &&
        std::filesystem::exists(std::filesystem::symlink_status(path))) {
        // Never write over a save that was there but could not be read.
        if (!KeepAside(path)) {
            Log::Errorf(
                "SaveDataManager: the save file {} was not replaced: the unread one before it could not be kept aside",
                path);
            return ReportWriteFailure(SaveFailure::Other);
        }
    }
    unread_path_.clear();
    std::string why;
    const std::string target = path.empty() ? path : WriteTarget(path, why);
    if (!path.empty() && target.empty()) {
        Log::Errorf("SaveDataManager: the save file {} was not written: {}", path, why);
        return ReportWriteFailure(SaveFailure::Other);
    }
    if (!target.empty()) {
        const FileStamp now = StampOf(target);
        // Stamps are compared only for the file they were taken from; when the path or the link's
        // target has changed since, the known stamp says nothing about this file.
        if (now.regular && target == known_path_ && now != known_stamp_) {
            // Someone else wrote it since we read it: keep theirs, then write ours.
            Log::Errorf(
                "SaveDataManager: the save file {} changed on disk since this game read it (is another game "
                "using the same data folder?)",
                target);
            if (!KeepAside(target, "newer")) return ReportWriteFailure(SaveFailure::Other);
        }
    }
    int err = 0;
    if (!target.empty() && WriteWholeFile(target, bytes, &err)) {
        // Taken after the write, so the next save recognises its own file and does not keep it
        // aside as someone else's.
        known_stamp_ = StampOf(target);
        known_path_ = target;
        write_failure_reported_ = false;
        LastFailure() = SaveFailure::None;
        return true;
    }
    Log::Errorf("SaveDataManager: the save file {} could not be written; the previous one is unchanged", path);
    return ReportWriteFailure(path.empty() ? SaveFailure::NoFolder : FailureOfErrno(err));
}

bool SaveDataManager::LoadFromBytes(std::string_view bytes, std::string_view source) {
    save_data = SaveData();
    std::string error;
    std::optional<Json> json;
    if (auto text = Rijndael::DecryptStringFromBytes(bytes, ENCRYPTION_KEY(), Settings::Current().save_iv, &error))
        json = ParseSaveText(*text, source, &error);
    else
        error = "the file does not decrypt: " + error;
    std::optional<SaveData> record;
    if (json) record = SaveData::FromJson(*json, &error, source);
    if (!record) {
        Log::Errorf("SaveDataManager: save data {}: Error: {}; starting from a new record", source, error);
        return false;
    }
    // The game never stores a debt; a negative count is damage or tampering and reads as none.
    if (record->coin_count < 0) {
        Log::Errorf("SaveDataManager: save data {}: coin_count {} is negative; read as 0", source, record->coin_count);
        record->coin_count = 0;
    }
    save_data = std::move(*record);
    return true;
}

std::string SaveDataManager::WriteTarget(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    // canonical follows a whole chain of links and needs the last file to exist, so a dead link or
    // a loop sets ec.
    const fs::path target = fs::canonical(path, ec);
    if (ec) {
        why = "it is a symbolic link to " + fs::read_symlink(path, ec).string() + ", which cannot be reached";
        return "";
    }
    return target.string();
}

void SaveDataManager::loadGame() {
    // Comes before the lock, as queued writes need `state_`; a write finishing later would also
    // make the stamp taken below out of date.
    FinishWrites();
    std::lock_guard state(state_);
    save_data = SaveData();
    unread_path_.clear();
    const std::string path = SaveFilePath();
    {
        std::string why;
        const std::string target = path.empty() ? path : WriteTarget(path, why);
        // The stamp is taken before the bytes are read: a change that lands in between then shows
        // as a difference at the next save instead of passing unnoticed.
        known_stamp_ = target.empty() ? FileStamp{} : StampOf(target);
        known_path_ = target;
    }
    if (!path.empty()) RemoveStaleTemporaries(path);
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path))) {
        Log::Info("SaveDataManager: <<NO .DAT SAVE DATA>>");
        return;
    }
    std::string why;
    auto bytes = ReadWholeFile(path, &why);
    // Checked before decrypting, because an unusable key would make a good save look damaged and
    // have it renamed. Dropping the bytes sends it down the unreadable path below, with the key's
    // problem in `why`.
    if (bytes && !Rijndael::UsableKeyAndIv(ENCRYPTION_KEY(), Settings::Current().save_iv, &why)) bytes.reset();
    if (!bytes && why == "missing") {
        // A link to nothing: no save yet (the first save refuses to replace the link).
        Log::Infof("SaveDataManager: the save file {} is a link to a missing file; starting from a new record", path);
        return;
    }
    if (!bytes) {
        // Unreadable now (permissions, I/O, a key that cannot work) is not damage: the file
        // stays where it is, and is kept aside before anything is written over it.
        Log::Errorf("SaveDataManager: the save file {} could not be read (Error: {}); starting from a new record", path,
                    why);
        unread_path_ = path;
        return;
    }
    if (LoadFromBytes(*bytes, path)) {
        Log::Infof("SaveDataManager: save data loaded from {}", path);
        return;
    }
    KeepAside(path);
}

bool SaveDataManager::KeepAside(const std::string& path, const char* kind) {
    std::string why;
    auto target = RenameAside(path, &why, kind);
    if (!target) {
        Log::Errorf("SaveDataManager: the {} save file {} could not be kept aside: {}", kind, path, why);
        return false;
    }
    kept_aside_path_ = *target;
    known_stamp_ = FileStamp{};
    Log::Errorf("SaveDataManager: the {} save file was kept as {}", kind, *target);
    return true;
}

Json SaveDataManager::LiveRecordJson() const { return save_data.ToJson(); }

std::optional<Json> SaveDataManager::ReadFileJson(std::string* error) {
    if (saveDataManager) saveDataManager->FinishWrites();
    const std::string path = SaveFilePath();
    if (path.empty() || !FileExists(path)) {
        if (error) *error = "there is no save file";
        return std::nullopt;
    }
    std::string read_error;
    auto bytes = ReadWholeFile(path, &read_error);
    if (!bytes) {
        if (error) *error = "the save file could not be read: " + read_error;
        return std::nullopt;
    }
    std::string why;
    auto text = Rijndael::DecryptStringFromBytes(*bytes, ENCRYPTION_KEY(), Settings::Current().save_iv, &why);
    if (!text) {
        if (error) *error = "the save file does not decrypt: " + why;
        return std::nullopt;
    }
    return ParseSaveText(*text, path, error);
}

bool SaveDataManager::StartFromSaveFile(const std::string& path, std::string* error) {
    FinishWrites();
    auto fail = [&](std::string why) {
        Log::Errorf("SaveDataManager: cannot start from {}: {}", path, why);
        if (error) *error = std::move(why);
        return false;
    };
    std::string read_error;
    auto bytes = ReadWholeFile(path, &read_error);
    if (!bytes) return fail("the file cannot be read: " + read_error);
    const std::string& key = ENCRYPTION_KEY();
    const std::string& iv = Settings::Current().save_iv;
    std::string cipher;
    std::string why;
    if (auto text = Rijndael::DecryptStringFromBytes(*bytes, key, iv, &why)) {
        auto json = ParseSaveText(*text, path, &why);
        // The parsed record is thrown away; this only proves the file usable before anything is
        // replaced. loadGame does the real read.
        if (!json || !SaveData::FromJson(*json, &why)) return fail("it decrypts, but not to a save record");
        cipher = std::move(*bytes);
    } else {
        // Not a save under this key: perhaps the decrypted JSON of one, as the save tool writes.
        auto plain = WithoutBom(*bytes);
        // The first byte after a byte order mark must be '{'; anything else, such as a JSON list
        // or an object after a space, is turned away without parsing.
        auto json = plain.empty() || plain.front() != '{' ? std::nullopt : ParseJson(plain, path);
        if (!json || !SaveData::FromJson(*json, &why))
            return fail("it is neither a save file under the configured key nor the JSON of one");
        auto encrypted = Rijndael::EncryptStringToBytes(plain, key, iv, &why);
        if (!encrypted) return fail(why);
        cipher = std::move(*encrypted);
    }
    const std::string target = SaveFilePath();
    if (target.empty() || !WriteWholeFile(target, cipher)) return fail("the save file could not be written");
    // Loading the usual way also records the new file's stamp; without it the next save would take
    // this file for someone else's.
    loadGame();
    return true;
}

}  // namespace sprout
