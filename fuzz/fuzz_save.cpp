// The save loader: the bytes as a save file (cipher text), or as the plain JSON of one that is
// encrypted first; every record that loads must survive a write and a read unchanged.
#include "foundation/Rijndael.h"
#include "foundation/SaveDataManager.h"
#include "fuzz/FuzzSupport.h"

using namespace sprout;

namespace {
Json Stored(const SaveData& d) {
    Json j = d.ToJson();
    j.erase("save_id");
    j.erase("hash_of_contents");
    return j;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    if (size == 0) return 0;
    const bool plain = data[0] & 1;
    std::string bytes(fuzz::Text(data + 1, size - 1));
    if (plain) {
        auto cipher = Rijndael::EncryptStringToBytes(bytes, Settings::Current().save_key, Settings::Current().save_iv);
        if (!cipher) return fuzz::EndInput(), 0;
        bytes = std::move(*cipher);
    }
    SaveDataManager first;
    if (first.LoadFromBytes(bytes, "fuzz")) {
        const Json read = Stored(first.save_data);
        auto written = first.BuildFileBytes();
        if (!written) std::abort();
        SaveDataManager second;
        if (!second.LoadFromBytes(*written, "fuzz round trip")) std::abort();
        if (Stored(second.save_data) != read) std::abort();
    }
    fuzz::EndInput();
    return 0;
}
